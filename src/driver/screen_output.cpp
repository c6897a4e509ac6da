/*
 * Connects the graphics with the keyboard and writes the screen as PNG files once a snapshot path
 * is set. attach comes first, as it stores the pointers the rest works through.
 */
#include "driver/screen_output.h"

#include "driver/run_stop.h"
#include "platform/png_snapshot.h"
#include "platform/window.h"

namespace match {

void ScreenOutput::attach(Graphics& g, Keyboard& keyboard) {
    graphics_ = &g;
    keyboard_ = &keyboard;
    keyboard.set_source(window_key_source(g));
}

void ScreenOutput::set_title(const std::string& title) {
    set_window_title(*graphics_, title);
}

void ScreenOutput::refresh(bool force) {
    if (force) {
        refresh_screen_now(*graphics_);
    } else {
        refresh_screen(*graphics_);
    }
}

void ScreenOutput::write_page(int page) {
    if (!snapshot_path_) return;
    const std::string path = page_png_path(*snapshot_path_, page);
    // The page's path differs from the snapshot path, so it needs its own check.
    refuse_input_as_output(*inputs_, "--screen", path);
    if (auto stop = write_screen_png(*graphics_, path)) throw std::move(*stop);
}

std::optional<RunStop> ScreenOutput::write_final() {
    if (!snapshot_path_) return std::nullopt;
    return write_screen_png(*graphics_, *snapshot_path_);
}

void ScreenOutput::close() {
    // Detached first, because the key source was made from the graphics being closed.
    keyboard_->set_source(nullptr);
    closegraph(*graphics_);
}

}  // namespace match
