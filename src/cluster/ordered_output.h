// The first process's side of the results: each frame, in file order, given
// its column, written to the report and, when a screen is wanted, drawn by
// the serial run's frame drawing from the frame's plan (kept by the dealer)
// and the outcome that came back. A frame that carries a stop is drawn as
// far as the serial run gets, then stops the run. The output is in
// ordered_output.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>

#include "cluster/frame_result.h"
#include "driver/options.h"
#include "driver/run_report.h"
#include "driver/run_text.h"
#include "driver/screen_output.h"
#include "platform/graphics.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "state/variant.h"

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
    void write(FrameResult& r, const FramePlan* plan);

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

extern template class OrderedOutput<SingleScale>;
extern template class OrderedOutput<PerAxis>;

}  // namespace match
