// What the driver does with the screen besides drawing: the window's title,
// keeping the window up to date, its keys, and the PNG snapshots.
#pragma once

#include <optional>
#include <string>

#include "driver/run_inputs.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/stop.h"

namespace match {

class ScreenOutput {
  public:
    // After a successful initgraph: keys typed into the window reach the keyboard.
    void attach(Graphics& g, Keyboard& keyboard);
    bool attached() const { return graphics_ != nullptr; }
    void set_title(const std::string& title);
    // Shows the framebuffer in the window; unforced calls are paced.
    void refresh(bool force);
    // Where the snapshots go, once the path is known not to name an input;
    // without it no snapshot is written.
    void set_snapshot_path(const std::string& path, const RunInputs& inputs) {
        snapshot_path_ = path;
        inputs_ = &inputs;
    }
    // axmatch: the page about to be cleared, as PATH with -P<page> before the
    // extension. Throws a RunStop when it cannot be written or names an input.
    void write_page(int page);
    // The final screen, when asked for; the stop that says why it could not be written.
    std::optional<RunStop> write_final();
    // Ends the screen: the keyboard forgets the window's keys, then closegraph.
    void close();

  private:
    Graphics* graphics_ = nullptr;
    Keyboard* keyboard_ = nullptr;
    std::optional<std::string> snapshot_path_;
    const RunInputs* inputs_ = nullptr;
};

}  // namespace match
