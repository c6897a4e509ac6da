// The first process's side of the results: each frame, in file order, given
// its column, written to the report and, when a screen is wanted, drawn by
// the serial run's frame drawing from the frame's plan (kept by the dealer)
// and the outcome that came back. A frame
// that carries a stop is drawn as far as the serial run gets, then stops the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cluster/frame_result.h"
#include "display/results_table.h"
#include "driver/frame_drawing.h"
#include "driver/input_warnings.h"
#include "driver/options.h"
#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "driver/run_text.h"
#include "driver/screen_output.h"
#include "platform/graphics.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"

namespace match {

template <class Variant>
class OrderedOutput {
  public:
    OrderedOutput(const Options& options, const TemplateLibrary& library, RunReport& report,
                  RunCharacters& characters, Graphics& g, ScreenOutput& screen)
        : options_(options),
          library_(library),
          report_(report),
          characters_(characters),
          g_(g),
          screen_(screen) {}

    // Whether write() draws, and so needs each frame's plan.
    bool draws() const { return options_.screen.has_value(); }

    // The next frame in file order, with its plan when draws(); throws the
    // stop it carries.
    void write(FrameResult& r, const FramePlan* plan) {
        if (draws()) {
            warn_when_screen_full<Variant>(ImageNo);
            draw_frame<Variant>(g_, *plan, library_, r.outcome, r.stop, ImageNo);
        }
        if (r.stop) throw *r.stop;
        r.outcome.column = ImageNo;
        report_.write_frame(r.outcome);
        check_report(report_);
        write_characters(characters_, r.outcome);
        ++frames_shown_;
        ++ImageNo;
        if (Variant::kWaitEveryFrame && ImageNo % 25 == 0) {
            screen_.write_page(ImageNo / 25 - 1);
            if (draws()) show_page_clear(g_);
        }
    }

    int64_t frames_shown() const { return frames_shown_; }

  private:
    const Options& options_;
    const TemplateLibrary& library_;
    RunReport& report_;
    RunCharacters& characters_;
    Graphics& g_;
    ScreenOutput& screen_;
    int32_t ImageNo = 0;
    int64_t frames_shown_ = 0;
};

}  // namespace match
