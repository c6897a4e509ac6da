/*
 * Shows planned frames one at a time: draws, obtains the recognition, marks the candidates, writes
 * the report and the characters, then advances the column. The recognition is either assembled
 * here, with the screen and keys served after each scored template, or taken ready from the pool.
 * Stops and key presses leave as a thrown RunStop, so the steps after the throw do not run for
 * that frame.
 */
#include "driver/frame_presenter.h"

#include <string>
#include <utility>

#include "display/results_table.h"
#include "driver/input_warnings.h"
#include "driver/run_stop.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_ranker.h"
#include "state/messages.h"
#include "state/stop.h"

namespace match {

template <class Variant>
void FramePresenter<Variant>::show(FrameJob& job) {
    const FramePlan& plan = job.plan;
    s_.screen.set_title(std::string(Variant::kProgram) + " - frame " + std::to_string(plan.frame));
    if (screen_seen()) warn_when_screen_full<Variant>(ImageNo);
    FrameDrawing<Variant> drawing(s_.graphics, plan.samples, library_.size(), ImageNo,
                                  screen_seen());
    FrameRecognition r = pool_.assembles() ? taken(job) : assembled(job, drawing);
    // Thrown before the report and the counters, so a stopped frame is neither written nor counted
    // as shown.
    if (r.stop) throw std::move(*r.stop);
    r.outcome.column = ImageNo;
    drawing.candidates(r.outcome.candidates);
    s_.screen.refresh(true);
    // A job that already carries its report line has it written as it is; otherwise the line is
    // made from the outcome, whose column was set above.
    if (!job.line.empty())
        s_.report.write(job.line);
    else
        s_.report.write_frame(r.outcome);
    check_report(s_.report);
    write_characters(s_.characters, r.outcome);
    ++frames_shown_;
    ++ImageNo;
}

template <class Variant>
void FramePresenter<Variant>::after_frame(int64_t frame) {
    if (!s_.options.batch) {
        s_.screen.refresh(true);
        prompt_.show(msg::frame_shown_prompt(Variant::kProgram, frame));
        const int key = s_.keyboard.getch();
        prompt_.clear();
        if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
        if (key == kEscape) throw RunStop{0, RunEnd::escape, {}};
    }
    // show() has already advanced ImageNo, so this is the number of columns used. After the 25th
    // frame it is 25 and page 0 is written; after the 50th, page 1. The page must be written
    // before the clear wipes its content.
    if (ImageNo % 25 == 0) {
        s_.screen.write_page(ImageNo / 25 - 1);
        if (screen_seen()) show_page_clear(s_.graphics);
    }
}

template <class Variant>
void FramePresenter<Variant>::at_end() {
    if (s_.options.batch) return;
    s_.screen.refresh(true);
    prompt_.show(msg::done_prompt(Variant::kProgram));
    const int key = s_.keyboard.getch();
    prompt_.clear();
    if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
}

template <class Variant>
struct FramePresenter<Variant>::ShownSteps {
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
            // An interruption can arrive between the test above and this one. It ends the run the
            // same way, but the notice is only for an ordinary key.
            if (!Keyboard::interrupted()) p.prompt_.stopped_by_key(Variant::kProgram);
            throw RunStop{255, RunEnd::abort, {}};
        }
    }
};

template <class Variant>
FrameRecognition FramePresenter<Variant>::assembled(FrameJob& job, FrameDrawing<Variant>& drawing) {
    ShownSteps steps{drawing, *this};
    // The callback waits for the score of the k-th fitted template, with work_ as this thread's
    // own space, so the drawing follows assembly order even if the pool finishes templates in
    // another order.
    FrameRecognition r = assemble_frame<Variant>(
        job.plan, library_, s_.options.weights, tables_,
        [&](size_t k) -> const TemplateScore& { return pool_.wait(job, k, work_); }, steps);
    // With a ranking model, its candidates and probabilities replace the assembled ones before
    // show() draws or reports them. A stopped frame skips this, since show() throws its stop.
    if (!r.stop && s_.ranker) {
        const ModelRanking& ranked = pool_.ranking(job, work_);
        r.outcome.candidates = ranked.candidates;
        r.outcome.probabilities = ranked.probabilities;
    }
    return r;
}

template <class Variant>
FrameRecognition FramePresenter<Variant>::taken(FrameJob& job) {
    // The recognition is moved out of the job, so it can be taken only once.
    FrameRecognition r = std::move(pool_.assembled(job, work_));
    if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
    return r;
}

template class FramePresenter<SingleScale>;
template class FramePresenter<PerAxis>;

}  // namespace match
