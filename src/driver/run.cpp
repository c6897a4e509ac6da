// The serial run: start-up in its fixed order, then the frame loop, which
// takes each frame from the feed (read, planned and scored ahead by the
// pool's threads) and gives it to the presenter (drawn, reported, waited
// on) in file order, so every output is a one-thread run's; the session's
// close() is where every run ends.
#include "driver/run.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "display/results_table.h"
#include "driver/frame_feed.h"
#include "driver/frame_presenter.h"
#include "driver/key_prompt.h"
#include "driver/options.h"
#include "driver/progress_line.h"
#include "driver/run_session.h"
#include "driver/run_stop.h"
#include "driver/scoring_pool.h"
#include "driver/usage_text.h"
#include "input/frame_file.h"
#include "platform/keyboard.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/stop.h"

namespace match {
namespace {

template <class Variant>
class Run {
  public:
    Run(const Options& options, std::vector<const char*> args)
        : session_(options, std::move(args), !options.batch) {}  // batch leaves the terminal alone

    int execute() {
        return finish(run_to_end([this] {
            start();
            frame_loop();
        }));
    }

  private:
    void start() {
        session_.start_screen(options().display, Variant::kProgram);
        prompt_.start(!options().batch && !session_.graphics.window);
        session_.open(Variant::kCandidates, Variant::kProgram, Variant::kWaitEveryFrame);
        start_scoring();
        if (Variant::kWaitEveryFrame) show_separator(session_.graphics);
    }

    void start_scoring() {
        RunInputs& in = session_.in;
        library_ = std::make_unique<TemplateLibrary>(std::move(in.records));
        context_ = {library_.get(), in.SearchFactor, options().weights, options().path};
        const int threads = scoring_threads(options().threads);
        // Enough frames ahead that the threads stay busy while the driver
        // shows one or is kept off the processor for a while: on a busy
        // machine a time slice or two of other work, a few milliseconds,
        // in which the other threads score about a frame each (about 11 KB
        // a frame in flight).
        const size_t window = threads == 1 ? 1 : static_cast<size_t>(16 * threads + 4);
        pool_ = std::make_unique<ScoringPool>(scoring_variant<Variant>(), context_, threads - 1);
        if (session_.ranker) pool_->rank_with(&*session_.ranker, session_.in.geo);
        feed_ = std::make_unique<FrameFeed<Variant>>(in.img_file.get(), in.image_path, in.geo,
                                                     in.source_image, options().path, in.seed,
                                                     *library_, *pool_, window);
        presenter_ =
            std::make_unique<FramePresenter<Variant>>(session_, prompt_, *library_, *pool_);
        // Nothing drawn and no key read between templates: the scoring
        // threads finish each frame, the driver only writes it.
        if (options().batch && !presenter_->screen_seen())
            pool_->assemble_frames(session_.report.active() ? &session_.report.form() : nullptr);
        progress_.start(options().batch, frames_in_file(in.img_file.get(), in.geo.frame_bytes()));
    }

    void frame_loop() {
        while (std::optional<FedFrame> next = feed_->next()) {
            if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
            if (next->stop) throw *next->stop;
            presenter_->show(*next->job);
            pool_->retire();
            const int64_t frame = next->job->plan.frame;
            progress_.update(frame + 1);
            if (Variant::kWaitEveryFrame) presenter_->after_frame(frame);
        }
        progress_.clear();
        if (!Variant::kWaitEveryFrame) presenter_->at_end();
    }

    int finish(const RunStop& stop) {
        if (pool_) pool_->stop();
        progress_.clear();
        const int64_t shown = presenter_ ? presenter_->frames_shown() : 0;
        return session_.close(stop, shown, Variant::kWaitEveryFrame);
    }

    const Options& options() const { return session_.options; }

    RunSession session_;
    KeyPrompt prompt_;
    ProgressLine progress_;
    std::unique_ptr<TemplateLibrary> library_;
    FrameContext context_;
    std::unique_ptr<ScoringPool> pool_;
    std::unique_ptr<FrameFeed<Variant>> feed_;
    std::unique_ptr<FramePresenter<Variant>> presenter_;
};

}  // namespace

template <class Variant>
int run_program(int argc, char** argv) {
    const ParsedCommandLine cl = parse_command_line(argc, argv);
    if (const int status = command_line_status(cl, cl.refusal); status != -1) return status;
    return Run<Variant>(cl.options, cl.positional).execute();
}

template int run_program<SingleScale>(int, char**);
template int run_program<PerAxis>(int, char**);

}  // namespace match
