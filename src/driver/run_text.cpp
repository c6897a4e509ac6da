/*
 * Turns each frame's top candidate into a character and gathers the characters into the lines of a
 * text file. Start-up reads the character list and the line layout, and RunText turns the layout
 * into the index of each line's last frame. Frames then have to arrive in rising order, because a
 * line is written out only when a later frame passes its end or the run finishes. The first failed
 * write is kept as a stop, which the functions around RunText throw or hand to the run's end.
 */
#include "driver/run_text.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "driver/progress_line.h"
#include "driver/run_stop.h"
#include "driver/whole_lines.h"
#include "input/character_list.h"
#include "input/line_layout.h"
#include "input/utf8.h"
#include "state/messages.h"

namespace match {
namespace {

// The list's trouble, none when it serves: the characters are then in out.
// A reason, not a stop: only --text makes it end the run.
std::optional<std::string> read_characters(const std::string& path, int count,
                                           std::vector<std::string>& out, bool& present) {
    std::optional<std::vector<char32_t>> list;
    try {
        list = read_character_list(path);
    } catch (const std::runtime_error& e) {
        // A list that exists but cannot be read still counts as present, so template_characters
        // warns about it, whereas a missing list passes in silence unless --text asked for it.
        present = true;
        return e.what();
    }
    present = list.has_value();
    if (!list) return msg::no_character_list(path);
    if (list->size() < static_cast<size_t>(count))
        return msg::character_list_short(path, list->size(), count);
    // A list longer than the template count is accepted and its surplus entries are ignored.
    for (int k = 0; k < count; ++k) out.push_back(encode_utf8((*list)[static_cast<size_t>(k)]));
    return std::nullopt;
}

}  // namespace

std::vector<std::string> template_characters(const RunInputs& in, const Options& options) {
    if (!options.report && !options.text) return {};
    std::vector<std::string> out;
    bool present = false;
    const std::optional<std::string> trouble =
        read_characters(character_list_path(in.support_path), in.AllCharNo, out, present);
    if (!trouble) return out;
    if (options.text) throw failure(msg::text_trouble(*trouble));
    if (present) {
        std::fputs(msg::report_without_characters(*trouble).c_str(), stderr);
        std::fflush(stderr);
    }
    return {};
}

bool RunText::open(const std::string& path, std::span<const int64_t> frames_per_line) {
    path_ = path == "-" ? "(standard output)" : path;
    int64_t last = -1;
    // Running sum from -1, so lines of 3 and 2 frames end at frames 2 and 4.
    for (const int64_t n : frames_per_line) line_ends_.push_back(last += n);
    if (path == "-") {
        out_ = stdout;
        return true;
    }
    file_.reset(std::fopen(path.c_str(), "w"));
    out_ = file_.get();
    return out_ != nullptr;
}

void RunText::add(int64_t frame, const std::string& character) {
    if (out_ == nullptr) return;
    // Lines are ended by the frame's index and not by counting calls, so a frame without
    // candidates, which never gets here, does not shift the line breaks.
    end_lines_before(frame);
    line_ += character;
}

void RunText::finish(bool whole_file) {
    if (out_ == nullptr || finished_) return;
    finished_ = true;
    // The last line of the layout has no later frame to push it out; the largest index passes
    // every end still waiting. A run stopped early skips this, so it gains no empty lines for
    // frames it never reached.
    if (whole_file) end_lines_before(std::numeric_limits<int64_t>::max());
    // With no layout this is where the single line gets written; if no character came, nothing is.
    if (!line_.empty()) end_line();
}

void RunText::end_lines_before(int64_t frame) {
    // With ends 2 and 4, frame 3 ends the first line and frame 5 the second. A frame that passes
    // several ends at once leaves empty lines for those without characters.
    for (; next_end_ < line_ends_.size() && frame > line_ends_[next_end_]; ++next_end_) end_line();
}

void RunText::end_line() {
    line_ += '\n';
    // After a failure later lines are dropped, so the error kept is that of the first line lost.
    if (!error_) {
        if (const int failure = write_whole_line(out_, line_); failure != 0)
            error_ = match::failure(msg::cannot_write_text(path_, std::strerror(failure)));
    }
    line_.clear();
}

void open_text(const RunInputs& in, const Options& options, RunText& text) {
    if (!options.text) return;
    const std::string& path = *options.text;
    // A text file's path was checked against the inputs and the other
    // outputs before the report was opened (open_outputs).
    if (path == "-" && options.report && *options.report == "-") {
        throw failure(msg::text_and_report_on_stdout());
    }
    std::vector<int64_t> layout;
    try {
        if (auto read = read_line_layout(line_layout_path(in.image_path)))
            layout = std::move(*read);
    } catch (const std::runtime_error& e) {
        throw failure(msg::text_trouble(e.what()));
    }
    int64_t total = 0;
    for (const int64_t n : layout) total += n;
    const int64_t frames = frames_in_file(in.img_file.get(), in.geo.frame_bytes());
    // A layout for a different number of frames would break lines in the wrong places, so the
    // whole text goes on one line instead.
    if (!layout.empty() && total != frames) {
        std::fputs(
            msg::text_on_one_line(line_layout_path(in.image_path), total, in.image_path, frames)
                .c_str(),
            stderr);
        std::fflush(stderr);
        layout.clear();
    }
    if (!text.open(path, layout)) throw failure(msg::cannot_open_text(path, std::strerror(errno)));
}

void start_characters(const RunInputs& in, const Options& options, RunReport& report,
                      RunCharacters& chars) {
    chars.of_template = template_characters(in, options);
    report.set_characters(chars.of_template);
    open_text(in, options, chars.text);
}

void write_characters(RunCharacters& chars, const FrameOutcome& frame) {
    if (!chars.text.active() || frame.candidates.empty()) return;
    const auto top = static_cast<size_t>(frame.candidates.front());
    chars.text.add(frame.frame, top < chars.of_template.size() ? chars.of_template[top] : "?");
    if (chars.text.error()) throw *chars.text.error();
}

void end_characters(RunCharacters& chars, RunStop& stop) {
    chars.text.finish(stop.end == RunEnd::normal);
    // A failure in the last lines replaces the stop whole, message and status included, unless the
    // run had already ended in error.
    if (chars.text.error() && stop.end != RunEnd::error) stop = *chars.text.error();
}

}  // namespace match
