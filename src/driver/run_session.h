// What every run of a program holds from its start to its end, the serial
// run and the cluster's first process alike: the keyboard, the graphics and
// the screen's outputs, the inputs, the report and the text. Start-up opens
// them in the fixed order; close() is the one place where a run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "driver/run_text.h"
#include "driver/screen_output.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/stop.h"

namespace match {

struct RunSession {
    // keys: whether a terminal on standard input is taken raw for keys.
    RunSession(const Options& options, std::vector<const char*> args, bool keys)
        : options(options), args(std::move(args)), keyboard(keys) {}

    // The graphics started and the screen attached; throws the stop of a
    // display that cannot start.
    void start_screen(DisplayBackend display, const char* program);
    // The inputs read and checked (and the --ranker model loaded), then the
    // outputs opened (with pages: axmatch's page files are checked too) and
    // the text started.
    void open(int min_templates, const char* program, bool pages);

    // The run's end, however it came: the final screen written (a failure
    // there fails a run that had not failed), the text ended, the message
    // printed, the report's end line, a stale report emptied, the terminal
    // restored. Returns the exit status.
    int close(RunStop stop, int64_t frames_shown, bool pages);

    const Options& options;
    std::vector<const char*> args;
    Keyboard keyboard;
    Graphics graphics;
    ScreenOutput screen;
    RunInputs in;
    RunReport report;
    RunCharacters characters;
    std::optional<FrameRanker> ranker;  // with --ranker
};

}  // namespace match
