// The run report: JSON Lines written as the run goes, one line per frame,
// flushed, so a long run can be followed and a stopped one keeps its frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "driver/report_detail.h"
#include "recognition/frame_outcome.h"
#include "state/rank_tables.h"
#include "state/stop.h"

namespace match {

struct RunDescription {
    std::string program;
    uint32_t seed = 0;
    std::string support, image;
    int64_t char_num = 0, image_h = 0, image_v = 0, search_range = 0;
    ItemWeights weights = kItemWeight;
};

struct ReportForm {
    ReportDetail detail = ReportDetail::full;
    // Each template's character in UTF-8, when the set has a character list:
    // frame records then name their candidates' characters.
    std::vector<std::string> characters;
};

// The run line names a detail other than the full one.
std::string run_line(const RunDescription& run, const ReportForm& form = {});
std::string frame_line(const FrameOutcome& frame, const ReportForm& form = {});
std::string end_line(RunEnd end, int64_t frames, const std::string& message);

// Where the lines go; absent when no --report was given.
class RunReport {
  public:
    RunReport() = default;
    // Opens path ("-" for standard output), emptied and locked for the run;
    // false with errno set when it cannot, EWOULDBLOCK when another run holds it.
    bool open(const std::string& path);
    bool active() const { return out_ != nullptr; }
    void set_form(const ReportForm& form) { form_ = form; }
    void set_characters(std::vector<std::string> characters) {
        form_.characters = std::move(characters);
    }
    const ReportForm& form() const { return form_; }
    // The frame's line in the report's form.
    void write_frame(const FrameOutcome& frame) {
        if (active()) write(frame_line(frame, form_));
    }
    // The line and its end, flushed. A write that fails is cut back to the
    // last whole line; nothing more is written and failed() says why.
    void write(const std::string& line);
    // The stop of the first line that did not get through; none while all did.
    const std::optional<RunStop>& failed() const { return failed_; }

  private:
    struct Closer {
        void operator()(std::FILE* f) const;
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::FILE* out_ = nullptr;
    std::string path_;
    std::optional<RunStop> failed_;
    ReportForm form_;
};

}  // namespace match
