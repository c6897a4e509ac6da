// The serial run's frame presenter: each frame, in file order, drawn while
// its assembly takes the scores from the pool, then its candidates, its
// report line and its text; the key test after every fitted template, and
// the waits and pages between frames and at the end. Everything the user
// sees of a frame happens here, in the order a one-thread run shows it. The
// presenter is in frame_presenter.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>

#include "driver/frame_drawing.h"
#include "driver/key_prompt.h"
#include "driver/run_session.h"
#include "driver/scoring_pool.h"
#include "recognition/template_library.h"
#include "state/rank_tables.h"
#include "state/variant.h"

namespace match {

template <class Variant>
class FramePresenter {
  public:
    FramePresenter(RunSession& session, KeyPrompt& prompt, const TemplateLibrary& library,
                   ScoringPool& pool)
        : s_(session), prompt_(prompt), library_(library), pool_(pool) {}

    void show(FrameJob& job);

    // axmatch: a key after every frame; Escape ends the run, a full page is cleared.
    void after_frame(int64_t frame);

    // sqmatch: the result stays on the screen until a key is pressed.
    void at_end();

    int64_t frames_shown() const { return frames_shown_; }

    // Whether anything shows the screen: a window, or a --screen file (and
    // its pages). Without either, nothing is drawn.
    bool screen_seen() const { return s_.graphics.window != nullptr || s_.options.screen; }

  private:
    // The frame assembled here, drawn and the keys tested as it goes.
    FrameRecognition assembled(FrameJob& job, FrameDrawing<Variant>& drawing);

    // The frame as the pool assembled it; an interruption while it was
    // being scored ends the run before the frame is shown.
    FrameRecognition taken(FrameJob& job);

    // The frame's drawing as the assembly meets its templates, and after
    // every fitted one the screen brought up to date and the key test.
    struct ShownSteps;

    RunSession& s_;
    KeyPrompt& prompt_;
    const TemplateLibrary& library_;
    ScoringPool& pool_;
    ScoringSpace work_;  // the driver's own, for the scores it computes itself
    RankTables tables_;
    int32_t ImageNo = 0;  // 32 bits: a 16-bit count wraps negative after 32767 frames
    int64_t frames_shown_ = 0;
};

extern template class FramePresenter<SingleScale>;
extern template class FramePresenter<PerAxis>;

}  // namespace match
