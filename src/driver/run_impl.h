// The driver: start-up in its fixed order, the frame loop, the template loop
// with its key test, the ranking and the screen, and one place where every
// run ends (message, screen snapshot, report end, terminal restored). The
// scores are computed by a pool of threads ahead of the loop; the loop shows
// them in the serial order, so every output is the serial run's.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/results_table.h"
#include "driver/frame_drawing.h"
#include "driver/input_warnings.h"
#include "driver/key_prompt.h"
#include "driver/options.h"
#include "driver/progress_line.h"
#include "driver/run_inputs.h"
#include "driver/run_outputs.h"
#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "driver/run_text.h"
#include "driver/scoring_pool.h"
#include "driver/screen_output.h"
#include "driver/stale_report.h"
#include "driver/usage_text.h"
#include "input/frame_file.h"
#include "input/frame_reader.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/template_scoring.h"
#include "state/messages.h"

namespace match {

template <class Variant>
class Run {
  public:
    Run(const Options& options, std::vector<const char*> args)
        : options_(options), args_(std::move(args)) {}

    int execute() {
        return finish(run_to_end([this] {
            start();
            frame_loop();
        }));
    }

  private:
    void start() {
        initgraph(graphics_, options_.display, Variant::kProgram);
        if (const int code = graphresult(graphics_); code != grOk) {
            throw failure(msg::graphics_failed(grapherrormsg(code)));
        }
        screen_.attach(graphics_, keyboard_);
        prompt_.start(!options_.batch && !graphics_.window);
        in_ = open_inputs(args_, options_, Variant::kCandidates);
        warn_about_frame_file(in_);
        rng_.state = in_.seed;
        frames_.emplace(in_.img_file.get(), in_.image_path);
        open_outputs(in_, options_, Variant::kProgram, Variant::kWaitEveryFrame, screen_, report_);
        start_characters(in_, options_, report_, characters_);
        start_scoring();
        ImageNo = 0;
        if (Variant::kWaitEveryFrame) show_separator(graphics_);
    }

    void start_scoring() {
        library_ = std::make_unique<TemplateLibrary>(std::move(in_.records));
        context_ = {library_.get(), in_.SearchFactor, options_.weights, options_.path};
        const int threads = scoring_threads(options_.threads);
        // Enough frames ahead that the threads stay busy while the driver
        // shows one or is kept off the processor for a while.
        window_ = threads == 1 ? 1 : static_cast<size_t>(4 * threads + 4);
        pool_ = std::make_unique<ScoringPool<Variant>>(context_, threads - 1);
        progress_.start(options_.batch, frames_in_file(in_.img_file.get(), in_.geo.frame_bytes()));
    }

    // Frames are read, extracted and submitted ahead of the one being shown,
    // at most window_ of them; each is then shown, scored template by
    // template, in file order, exactly as a serial run shows it.
    void frame_loop() {
        for (;;) {
            read_ahead();
            if (ahead_.empty()) break;
            Ahead next = std::move(ahead_.front());
            ahead_.pop_front();
            check_interrupt();
            if (next.stop) throw *next.stop;
            recognise(*next.job);
            pool_->retire();
            progress_.update(next.job->plan.frame + 1);
            if (Variant::kWaitEveryFrame) wait_after_frame(next.job->plan.frame);
        }
        progress_.clear();
        if (!Variant::kWaitEveryFrame) wait_for_key();
    }

    // A frame read ahead: one with samples, or the stop that a frame beyond
    // the ink limit puts in its place.
    struct Ahead {
        std::shared_ptr<FrameJob> job;
        std::optional<RunStop> stop;
    };

    void read_ahead() {
        while (!input_ended_ && ahead_.size() < window_) {
            check_interrupt();  // a long stretch of frames without ink is read here alone
            const FrameRead got = frames_->read(in_.source_image);
            if (got != FrameRead::frame) {
                if (got == FrameRead::failed) ahead_.push_back({nullptr, frames_->failure()});
                input_ended_ = true;
                break;
            }
            const int64_t frame_index = frames_read_++;
            FrameSamples samples;
            if (auto stop = take_samples<Variant>(options_.path, in_.geo, in_.source_image,
                                                  frame_index, samples)) {
                ahead_.push_back({nullptr, std::move(stop)});
                input_ended_ = true;
                break;
            }
            if (samples.pattern_no == 0) continue;
            auto job = std::make_shared<FrameJob>();
            job->plan =
                plan_frame<Variant>(frame_index, std::move(samples), library_->records(), rng_);
            rng_.jump(job->plan.draws());
            pool_->submit(job);
            ahead_.push_back({std::move(job), std::nullopt});
        }
    }

    void recognise(FrameJob& job) {
        const FramePlan& plan = job.plan;
        screen_.set_title(std::string(Variant::kProgram) + " - frame " +
                          std::to_string(plan.frame));
        warn_when_screen_full<Variant>(ImageNo);
        FrameDrawing<Variant> drawing(graphics_, plan.samples, in_.AllCharNo, ImageNo);
        ShownSteps steps{drawing, *this};
        FrameRecognition r = assemble_frame<Variant>(
            plan, *library_, options_.weights, tables_,
            [&](size_t k) -> const TemplateScore& { return pool_->wait(job, k, work_); }, steps);
        if (r.stop) throw std::move(*r.stop);
        r.outcome.column = ImageNo;
        drawing.candidates(r.outcome.candidates);
        screen_.refresh(true);
        report_.write_frame(r.outcome);
        check_report(report_);
        write_characters(characters_, r.outcome);
        ++frames_shown_;
        ++ImageNo;
    }

    // The frame's drawing as the assembly meets its templates, and after
    // every fitted one the screen brought up to date and the key test.
    struct ShownSteps {
        FrameDrawing<Variant>& drawing;
        Run& run;
        void template_start(int c) { drawing.template_start(c); }
        void template_loaded(int c, const TemplateRecord& rec, bool accepted) {
            drawing.template_loaded(c, rec, accepted);
        }
        void template_scored(int) {
            run.screen_.refresh(false);
            if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
            if (!run.options_.batch && run.keyboard_.kbhit()) {
                if (!Keyboard::interrupted()) run.prompt_.stopped_by_key(Variant::kProgram);
                throw RunStop{255, RunEnd::abort, {}};
            }
        }
    };

    void check_interrupt() const {
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
    }

    // axmatch: a key after every frame; Escape ends the run, a full page is cleared.
    void wait_after_frame(int64_t frame_index) {
        if (!options_.batch) {
            screen_.refresh(true);
            prompt_.show(std::string(Variant::kProgram) + ": frame " + std::to_string(frame_index) +
                         " shown; press a key for the next frame, Escape to end");
            const int key = keyboard_.getch();
            prompt_.clear();
            if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
            if (key == kEscape) throw RunStop{0, RunEnd::escape, {}};
        }
        if (ImageNo % 25 == 0) {
            screen_.write_page(ImageNo / 25 - 1);
            show_page_clear(graphics_);
        }
    }

    // sqmatch: the result stays on the screen until a key is pressed.
    void wait_for_key() {
        if (options_.batch) return;
        screen_.refresh(true);
        prompt_.show(std::string(Variant::kProgram) + ": done; press a key to end");
        const int key = keyboard_.getch();
        prompt_.clear();
        if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
    }

    int finish(RunStop stop) {
        if (pool_) pool_->stop();
        progress_.clear();
        if (graphics_started()) {
            std::optional<RunStop> failed = screen_.write_final();
            if (failed && stop.end != RunEnd::error) stop = std::move(*failed);
            screen_.close();
        }
        end_characters(characters_, stop);
        std::fputs(stop.message.c_str(), stdout);
        std::fflush(stdout);
        end_report(report_, stop, frames_shown_);
        if (!report_.active()) empty_stale_report(options_, args_, Variant::kWaitEveryFrame);
        keyboard_.restore();
        return stop.status;
    }

    bool graphics_started() const { return screen_.attached(); }

    const Options& options_;
    std::vector<const char*> args_;
    Keyboard keyboard_{!options_.batch};  // a batch run leaves the terminal alone
    Graphics graphics_;
    ScreenOutput screen_;
    RunInputs in_;
    RunReport report_;
    RunCharacters characters_;
    Lcg rng_;  // at the first template of the next frame read
    std::unique_ptr<TemplateLibrary> library_;
    FrameContext context_;
    std::unique_ptr<ScoringPool<Variant>> pool_;
    std::optional<FrameReader> frames_;
    std::deque<Ahead> ahead_;
    size_t window_ = 1;
    bool input_ended_ = false;
    int64_t frames_read_ = 0;
    ProgressLine progress_;
    KeyPrompt prompt_;
    FitWorkspace work_;  // the driver's own, for the scores it computes itself
    RankTables tables_;
    int32_t ImageNo = 0;  // 32 bits: a 16-bit count wraps negative after 32767 frames
    int64_t frames_shown_ = 0;
};

template <class Variant>
int run_program(int argc, char** argv) {
    const ParsedCommandLine cl = parse_command_line(argc, argv);
    if (const int status = command_line_status(cl, cl.error); status != -1) return status;
    return Run<Variant>(cl.options, cl.positional).execute();
}

}  // namespace match
