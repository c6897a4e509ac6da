// The first process's side of the results: each frame, in file order, given
// its column, written to the report and, when a screen is wanted, drawn with
// the serial run's drawing steps in the serial run's order, from the frame's
// samples (extracted again here) and its templates as loaded for it. A frame
// that carries a stop is drawn as far as the serial run gets, then stops the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cluster/frame_result.h"
#include "display/results_table.h"
#include "driver/input_warnings.h"
#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "driver/screen_output.h"
#include "platform/graphics.h"
#include "recognition/frame_recognition.h"
#include "recognition/template_library.h"

namespace match {

template <class Variant>
class OrderedOutput {
  public:
    OrderedOutput(const Options& options, const RunInputs& in, const TemplateLibrary& library,
                  RunReport& report, Graphics& g, ScreenOutput& screen)
        : options_(options),
          in_(in),
          library_(library),
          report_(report),
          g_(g),
          screen_(screen),
          image_(static_cast<size_t>(in.geo.frame_bytes())) {}

    // The next frame in file order; throws the stop it carries.
    void write(FrameResult& r) {
        if (options_.screen) warn_when_screen_full<Variant>(ImageNo);
        if (options_.screen) draw(r);
        if (r.stop) throw failure(*r.stop);
        r.outcome.column = ImageNo;
        report_.write(frame_line(r.outcome));
        check_report(report_);
        ++frames_shown_;
        ++ImageNo;
        if (Variant::kWaitEveryFrame && ImageNo % 25 == 0) {
            screen_.write_page(ImageNo / 25 - 1);
            if (options_.screen) show_page_clear(g_);
        }
    }

    int64_t frames_shown() const { return frames_shown_; }

  private:
    // The frame start, then per template its segment, its loading (a record
    // that cannot be loaded ends the drawing there) and its cell, up to the
    // template that stopped the frame, and the candidates of a whole frame.
    void draw(const FrameResult& r) {
        if (!read_samples(r.outcome.frame)) return;
        show_frame_start<Variant>(g_, samples_, ImageNo);
        const size_t scored = r.outcome.templates.size();
        for (int c = 0; c < in_.AllCharNo; ++c) {
            show_template_segment(g_, c, in_.AllCharNo);
            bool accepted = false;
            try {
                accepted = load_for_frame<Variant>(samples_, library_.record(c), c,
                                                   in_.SearchFactor, shown_);
            } catch (const RunStop&) {
                return;
            }
            show_template<Variant>(g_, shown_, c, accepted);
            if (static_cast<size_t>(c) >= scored) return;
        }
        show_candidates<Variant>(g_, r.outcome.candidates, ImageNo);
    }

    bool read_samples(int64_t frame) {
        const auto offset = static_cast<off_t>(frame) * in_.geo.frame_bytes();
        const int fd = ::fileno(in_.img_file.get());
        size_t got = 0;
        while (got < image_.size()) {
            const ssize_t n = ::pread(fd, image_.data() + got, image_.size() - got,
                                      offset + static_cast<off_t>(got));
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        extract_samples<Variant>(options_.path, in_.geo, image_, samples_);
        return true;
    }

    const Options& options_;
    const RunInputs& in_;
    const TemplateLibrary& library_;
    RunReport& report_;
    Graphics& g_;
    ScreenOutput& screen_;
    std::vector<uint8_t> image_;
    FrameSamples samples_;
    TemplateFit shown_;
    int32_t ImageNo = 0;
    int64_t frames_shown_ = 0;
};

}  // namespace match
