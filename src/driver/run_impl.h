// The driver: start-up in its fixed order, the frame loop, the template loop
// with its key test, the ranking and the screen, and one place where every
// run ends (message, screen snapshot, report end, terminal restored).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/results_table.h"
#include "driver/options.h"
#include "driver/ranking.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "driver/screen_output.h"
#include "driver/template_scoring.h"
#include "driver/usage_text.h"
#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace match {

template <class Variant>
class Run {
  public:
    Run(const Options& options, std::vector<const char*> args)
        : options_(options), args_(std::move(args)) {}

    int execute() {
        RunStop stop{0, RunEnd::normal, {}};
        try {
            start();
            frame_loop();
        } catch (const RunStop& s) {
            stop = s;
        }
        return finish(stop);
    }

  private:
    void start() {
        initgraph(graphics_, options_.display, Variant::kProgram);
        if (const int code = graphresult(graphics_); code != grOk) {
            throw failure(std::string(grapherrormsg(code)) + "\n");
        }
        screen_.attach(graphics_, keyboard_);
        in_ = open_inputs(args_, options_, Variant::kCandidates);
        rng_.state = in_.seed;
        open_report();
        ImageNo = 0;
        if (Variant::kWaitEveryFrame) show_separator(graphics_);
    }

    void open_report() {
        if (options_.screen) refuse_input_as_output(in_, "--screen", *options_.screen);
        if (!options_.report) return;
        refuse_input_as_output(in_, "--report", *options_.report);
        if (!report_.open(*options_.report)) {
            throw failure("cannot open report file " + *options_.report + "\n");
        }
        RunDescription d{Variant::kProgram, in_.seed,        in_.support_path, in_.image_path,
                         in_.char_num_arg,  in_.image_h_arg, in_.image_v_arg,  in_.search_range_arg,
                         options_.weights};
        report_.write(run_line(d));
    }

    void frame_loop() {
        for (int64_t frame_index = 0; read_img(in_.img_file.get(), in_.source_image);
             ++frame_index) {
            check_interrupt();
            FrameSamples frame;
            const int32_t ink = generate_pattern<Variant>(in_.geo, in_.source_image, frame);
            if (ink > kMaxInkPixels) {
                throw failure("frame " + std::to_string(frame_index) + " has " +
                              std::to_string(ink) + " ink pixels; the limit is " +
                              std::to_string(kMaxInkPixels) + "\n");
            }
            if (frame.pattern_no == 0) continue;
            recognise(frame, frame_index);
            if (Variant::kWaitEveryFrame) wait_after_frame();
        }
        if (!Variant::kWaitEveryFrame) wait_for_key();
    }

    void recognise(const FrameSamples& frame, int64_t frame_index) {
        screen_.set_title(std::string(Variant::kProgram) + " - frame " +
                          std::to_string(frame_index));
        show_frame_start<Variant>(graphics_, frame, ImageNo);
        FrameOutcome out;
        out.frame = frame_index;
        out.column = ImageNo;
        out.samples = frame.pattern_no;
        out.center[0] = frame.image_center_x;
        out.center[1] = frame.image_center_y;
        for (int c = 0; c < in_.AllCharNo; ++c) {
            out.templates.push_back(score_template(frame, c));
            tables_.energy[static_cast<size_t>(c)] = out.templates.back().energy;
        }
        const auto chosen =
            rank_templates(tables_, in_.AllCharNo, options_.weights, Variant::kCandidates);
        show_candidates<Variant>(graphics_, chosen, ImageNo);
        screen_.refresh(true);
        out.total_rank.assign(tables_.total_rank.begin(),
                              tables_.total_rank.begin() + in_.AllCharNo);
        out.candidates.assign(chosen.begin(), chosen.end());
        report_.write(frame_line(out));
        ++frames_shown_;
        ++ImageNo;
    }

    TemplateOutcome score_template(const FrameSamples& frame, int c) {
        show_template_segment(graphics_, c, in_.AllCharNo);
        const TemplateRecord& rec = in_.records[static_cast<size_t>(c)];
        TemplateOutcome t;
        t.index = static_cast<int16_t>(c);
        t.points = rec.count;
        t.accepted = load_for_frame<Variant>(frame, rec, c, in_.SearchFactor, work_);
        show_template<Variant>(graphics_, work_.fit, c, t.accepted);
        if (!t.accepted) {
            t.energy = rejected_row();
            return t;
        }
        t.energy = fit_and_score<Variant>(frame, work_, rng_);
        screen_.refresh(false);
        if (Keyboard::interrupted() || (!options_.batch && keyboard_.kbhit())) {
            throw RunStop{255, RunEnd::abort, {}};
        }
        return t;
    }

    void check_interrupt() const {
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
    }

    // axmatch: a key after every frame; Escape ends the run, a full page is cleared.
    void wait_after_frame() {
        if (!options_.batch) {
            screen_.refresh(true);
            const int key = keyboard_.getch();
            if (key == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
            if (key == kEscape) throw RunStop{0, RunEnd::escape, {}};
        }
        if (ImageNo % 25 == 0) {
            screen_.write_page(options_.screen, ImageNo / 25 - 1);
            show_page_clear(graphics_);
        }
    }

    // sqmatch: the result stays on the screen until a key is pressed.
    void wait_for_key() {
        if (options_.batch) return;
        screen_.refresh(true);
        if (keyboard_.getch() == kInterrupted) throw RunStop{255, RunEnd::abort, {}};
    }

    int finish(RunStop stop) {
        if (graphics_started()) {
            if (options_.screen) {
                std::string error = screen_.write_final(*options_.screen);
                if (!error.empty() && stop.end != RunEnd::error) stop = failure(std::move(error));
            }
            closegraph(graphics_);
        }
        std::fputs(stop.message.c_str(), stdout);
        std::fflush(stdout);
        if (report_.active()) report_.write(end_line(stop.end, frames_shown_, stop.message));
        keyboard_.restore();
        return stop.status;
    }

    bool graphics_started() const { return screen_.attached(); }

    const Options& options_;
    std::vector<const char*> args_;
    Keyboard keyboard_;
    Graphics graphics_;
    ScreenOutput screen_;
    RunInputs in_;
    RunReport report_;
    Lcg rng_;
    FitWorkspace work_;
    RankTables tables_;
    int32_t ImageNo = 0;  // 32 bits: a 16-bit count wraps negative after 32767 frames
    int64_t frames_shown_ = 0;
};

template <class Variant>
int run_program(int argc, char** argv) {
    const ParsedCommandLine cl = parse_command_line(argc, argv);
    const char* program = cl.positional[0];
    if (!cl.error.empty()) {
        std::printf("%s: %s\n", program, cl.error.c_str());
        print_usage(program);
        return 255;
    }
    if (cl.options.help) {
        print_usage(program);
        print_option_list();
        return 0;
    }
    if (cl.positional.size() != 8) {
        print_usage(program);
        return 255;
    }
    return Run<Variant>(cl.options, cl.positional).execute();
}

}  // namespace match
