// The serial run's frame presenter: each frame, in file order, drawn while
// its assembly takes the scores from the pool, then its candidates, its
// report line and its text; the key test after every fitted template, and
// the waits and pages between frames and at the end. Everything the user
// sees of a frame happens here, in the order a one-thread run shows it.
#pragma once

#include <cstdint>
#include <string>

#include "display/results_table.h"
#include "driver/frame_drawing.h"
#include "driver/input_warnings.h"
#include "driver/key_prompt.h"
#include "driver/run_session.h"
#include "driver/run_stop.h"
#include "driver/scoring_pool.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_ranker.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/messages.h"
#include "state/rank_tables.h"
#include "state/stop.h"

namespace match {

template <class Variant>
class FramePresenter {
  public:
    FramePresenter(RunSession& session, KeyPrompt& prompt, const TemplateLibrary& library,
                   ScoringPool& pool)
        : s_(session), prompt_(prompt), library_(library), pool_(pool) {}

    void show(FrameJob& job) {
        const FramePlan& plan = job.plan;
        s_.screen.set_title(std::string(Variant::kProgram) + " - frame " +
                            std::to_string(plan.frame));
        if (screen_seen()) warn_when_screen_full<Variant>(ImageNo);
        FrameDrawing<Variant> drawing(s_.graphics, plan.samples, library_.size(), ImageNo,
                                      screen_seen());
        FrameRecognition r = pool_.assembles() ? taken(job) : assembled(job, drawing);
        if (r.stop) throw std::move(*r.stop);
        r.outcome.column = ImageNo;
        drawing.candidates(r.outcome.candidates);
        s_.screen.refresh(true);
        if (!job.line.empty())
            s_.report.write(job.line);
        else
            s_.report.write_frame(r.outcome);
        check_report(s_.report);
        write_characters(s_.characters, r.outcome);
        ++frames_shown_;
        ++ImageNo;
    }

    // axmatch: a key after every frame; Escape ends the run, a full page is cleared.
    void after_frame(int64_t frame) {
        if (!s_.options.batch) {
            s_.screen.refresh(true);
            prompt_.show(msg::frame_shown_prompt(Variant::kProgram, frame));
            const int key = s_.keyboard.getch();
            prompt_.clear();
            if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
            if (key == kEscape) throw RunStop{0, RunEnd::escape, {}};
        }
        if (ImageNo % 25 == 0) {
            s_.screen.write_page(ImageNo / 25 - 1);
            if (screen_seen()) show_page_clear(s_.graphics);
        }
    }

    // sqmatch: the result stays on the screen until a key is pressed.
    void at_end() {
        if (s_.options.batch) return;
        s_.screen.refresh(true);
        prompt_.show(msg::done_prompt(Variant::kProgram));
        const int key = s_.keyboard.getch();
        prompt_.clear();
        if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
    }

    int64_t frames_shown() const { return frames_shown_; }

    // Whether anything shows the screen: a window, or a --screen file (and
    // its pages). Without either, nothing is drawn.
    bool screen_seen() const { return s_.graphics.window != nullptr || s_.options.screen; }

  private:
    // The frame assembled here, drawn and the keys tested as it goes.
    FrameRecognition assembled(FrameJob& job, FrameDrawing<Variant>& drawing) {
        ShownSteps steps{drawing, *this};
        FrameRecognition r = assemble_frame<Variant>(
            job.plan, library_, s_.options.weights, tables_,
            [&](size_t k) -> const TemplateScore& { return pool_.wait(job, k, work_); }, steps);
        if (!r.stop && s_.ranker) {
            const ModelRanking& ranked = pool_.ranking(job, work_);
            r.outcome.candidates = ranked.candidates;
            r.outcome.probabilities = ranked.probabilities;
        }
        return r;
    }

    // The frame as the pool assembled it; an interruption while it was
    // being scored ends the run before the frame is shown.
    FrameRecognition taken(FrameJob& job) {
        FrameRecognition r = std::move(pool_.assembled(job, work_));
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
        return r;
    }

    // The frame's drawing as the assembly meets its templates, and after
    // every fitted one the screen brought up to date and the key test.
    struct ShownSteps {
        FrameDrawing<Variant>& drawing;
        FramePresenter& p;
        void template_start(int c) { drawing.template_start(c); }
        void template_loaded(int c, const TemplateRecord& rec, bool accepted) {
            drawing.template_loaded(c, rec, accepted);
        }
        void template_scored(int) {
            p.s_.screen.refresh(false);
            if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
            if (!p.s_.options.batch && p.s_.keyboard.kbhit()) {
                if (!Keyboard::interrupted()) p.prompt_.stopped_by_key(Variant::kProgram);
                throw RunStop{255, RunEnd::abort, {}};
            }
        }
    };

    RunSession& s_;
    KeyPrompt& prompt_;
    const TemplateLibrary& library_;
    ScoringPool& pool_;
    ScoringSpace work_;  // the driver's own, for the scores it computes itself
    RankTables tables_;
    int32_t ImageNo = 0;  // 32 bits: a 16-bit count wraps negative after 32767 frames
    int64_t frames_shown_ = 0;
};

}  // namespace match
