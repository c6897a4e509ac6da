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
#include "driver/input_warnings.h"
#include "driver/key_prompt.h"
#include "driver/options.h"
#include "driver/progress_line.h"
#include "driver/run_inputs.h"
#include "driver/run_outputs.h"
#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "driver/scoring_pool.h"
#include "driver/screen_output.h"
#include "driver/stale_report.h"
#include "driver/usage_text.h"
#include "input/frame_file.h"
#include "input/frame_reader.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "recognition/frame_recognition.h"
#include "recognition/ranking.h"
#include "recognition/template_scoring.h"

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
            throw failure(std::string(grapherrormsg(code)) + "\n");
        }
        screen_.attach(graphics_, keyboard_);
        prompt_.start(!options_.batch && !graphics_.window);
        in_ = open_inputs(args_, options_, Variant::kCandidates);
        warn_about_frame_file(in_);
        rng_.state = in_.seed;
        frames_.emplace(in_.img_file.get(), in_.image_path);
        open_outputs(in_, options_, Variant::kProgram, Variant::kWaitEveryFrame, screen_, report_);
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
            progress_.update(next.job->frame_index + 1);
            if (Variant::kWaitEveryFrame) wait_after_frame(next.job->frame_index);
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
                if (got == FrameRead::failed) ahead_.push_back({nullptr, failure(frames_->failure())});
                input_ended_ = true;
                break;
            }
            const int64_t frame_index = frames_read_++;
            auto job = std::make_shared<FrameJob>();
            const int32_t ink =
                extract_samples<Variant>(options_.path, in_.geo, in_.source_image, job->samples);
            if (auto stop = ink_limit_stop(frame_index, ink)) {
                ahead_.push_back({nullptr, failure(std::move(*stop))});
                input_ended_ = true;
                break;
            }
            if (job->samples.pattern_no == 0) continue;
            job->frame_index = frame_index;
            job->start = rng_;
            job->fitted = fitted_templates<Variant>(job->samples, library_->records());
            rng_.jump(draws_per_fit(job->samples.pattern_no) * job->fitted.size());
            pool_->submit(job);
            ahead_.push_back({std::move(job), std::nullopt});
        }
    }

    void recognise(FrameJob& job) {
        const FrameSamples& frame = job.samples;
        screen_.set_title(std::string(Variant::kProgram) + " - frame " +
                          std::to_string(job.frame_index));
        warn_when_screen_full<Variant>(ImageNo);
        show_frame_start<Variant>(graphics_, frame, ImageNo);
        FrameOutcome out;
        out.frame = job.frame_index;
        out.column = ImageNo;
        out.samples = frame.pattern_no;
        out.center[0] = frame.image_center_x;
        out.center[1] = frame.image_center_y;
        size_t fitted = 0;  // place of the next fitted template in job.fitted
        for (int c = 0; c < in_.AllCharNo; ++c) {
            out.templates.push_back(show_template_score(job, c, fitted));
        }
        const auto chosen = rank_frame<Variant>(out, tables_, options_.weights);
        show_candidates<Variant>(graphics_, chosen, ImageNo);
        screen_.refresh(true);
        report_.write(frame_line(out));
        check_report(report_);
        ++frames_shown_;
        ++ImageNo;
    }

    // Template c as the serial run meets it: its segment, its loading (a
    // refusal stops here), its cell, then its score, the stop a score may
    // bring, and the key test.
    TemplateOutcome show_template_score(FrameJob& job, int c, size_t& fitted) {
        show_template_segment(graphics_, c, in_.AllCharNo);
        const TemplateRecord& rec = library_->record(c);
        const bool accepted =
            load_for_frame<Variant>(job.samples, rec, c, in_.SearchFactor, shown_);
        show_template<Variant>(graphics_, shown_, c, accepted);
        if (!accepted) {
            TemplateOutcome t;
            t.index = static_cast<int16_t>(c);
            t.points = rec.count;
            t.energy = rejected_row();
            return t;
        }
        const TemplateScore& s = pool_->wait(job, fitted++, work_);
        if (s.stop) throw failure(*s.stop);
        screen_.refresh(false);
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
        if (!options_.batch && keyboard_.kbhit()) {
            if (!Keyboard::interrupted()) prompt_.stopped_by_key(Variant::kProgram);
            throw RunStop{255, RunEnd::abort, {}};
        }
        return s.outcome;
    }

    void check_interrupt() const {
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
    }

    // axmatch: a key after every frame; Escape ends the run, a full page is cleared.
    void wait_after_frame(int64_t frame_index) {
        if (!options_.batch) {
            screen_.refresh(true);
            prompt_.show(std::string(Variant::kProgram) + ": frame " +
                         std::to_string(frame_index) +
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
            std::string error = screen_.write_final();
            if (!error.empty() && stop.end != RunEnd::error) stop = failure(std::move(error));
            screen_.close();
        }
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
    TemplateFit shown_;  // the template as loaded, for the screen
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
