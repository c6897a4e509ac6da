// The characters of a run. The template set's character list (SUPPORT.chars
// beside the support file) names each template's character: the report then
// carries the characters of every frame's candidates, and --text=PATH writes
// the top candidate's character of every frame, a line ending where a line
// of the page ended (FRAMES.lines beside the frames file, from
// mkframes --segment), else one line for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "state/stop.h"

namespace match {

// Start-up: the first char_num characters of the list, when the report or
// --text wants them, in UTF-8. Empty when there is no list. With --text a
// list that is absent, malformed or too short fails the run (a RunStop);
// otherwise such a list is named in a warning on standard error and the
// report goes without characters.
std::vector<std::string> template_characters(const RunInputs& in, const Options& options);

// The --text file, written line by line as the frames come.
class RunText {
  public:
    // Opens path ("-" for standard output); false with errno set when it
    // cannot. frames_per_line: the layout, empty for one line.
    bool open(const std::string& path, std::span<const int64_t> frames_per_line);
    bool active() const { return out_ != nullptr; }
    // The top candidate's character of frame `frame` (its index in the file).
    void add(int64_t frame, const std::string& character);
    // The run is over: the lines the layout still holds are ended when the
    // run went through the whole file, the line under way in any case.
    void finish(bool whole_file);
    // None while every line got through; else how the run stops.
    const std::optional<RunStop>& error() const { return error_; }

  private:
    void end_lines_before(int64_t frame);
    void end_line();

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::FILE* out_ = nullptr;
    std::string path_, line_;
    std::optional<RunStop> error_;
    std::vector<int64_t> line_ends_;  // index of each line's last frame
    size_t next_end_ = 0;
    bool finished_ = false;
};

// Start-up of --text: the path checked against the inputs and the other
// outputs, the layout read (a malformed one fails the run; one that does not
// add up to the file's frames is named in a warning and left aside) and the
// file opened. Throws a RunStop when refused.
void open_text(const RunInputs& in, const Options& options, RunText& text);

// What a driver keeps of the run's characters.
struct RunCharacters {
    std::vector<std::string> of_template;  // empty: the set has none
    RunText text;
};

// After the report is open: the characters read and given to the report,
// the text file opened.
void start_characters(const RunInputs& in, const Options& options, RunReport& report,
                      RunCharacters& chars);
// After a frame's report line: its top candidate into the text. A text that
// cannot be written ends the run, as a report does.
void write_characters(RunCharacters& chars, const FrameOutcome& frame);
// At the end of every run, before its message: the text's last lines; when
// they do not get through and the run had not already failed, it fails now.
void end_characters(RunCharacters& chars, RunStop& stop);

}  // namespace match
