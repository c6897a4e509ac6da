/*
 * Carries a run from start-up to exit status. Starting the screen and opening the inputs and
 * outputs report trouble by throwing a stop, while close takes the stop that ended the run and may
 * replace it when a last write fails. The outputs are opened only once the inputs have been read.
 */
#include "driver/run_session.h"

#include <cstdio>
#include <optional>

#include "driver/input_warnings.h"
#include "driver/run_outputs.h"
#include "driver/run_stop.h"
#include "driver/stale_report.h"
#include "state/messages.h"

namespace match {

void RunSession::start_screen(DisplayBackend display, const char* program) {
    initgraph(graphics, display, program);
    if (const int code = graphresult(graphics); code != grOk) {
        throw failure(msg::graphics_failed(grapherrormsg(code)));
    }
    screen.attach(graphics, keyboard);
}

void RunSession::open(int min_templates, const char* program, bool pages) {
    in = open_inputs(args, options, min_templates);
    warn_about_frame_file(in);
    if (options.ranker) ranker = load_ranker(*options.ranker, program, in);
    open_outputs(in, options, program, pages, screen, report);
    // Comes after open_outputs because the characters are handed to the report.
    start_characters(in, options, report, characters);
}

int RunSession::close(RunStop stop, int64_t frames_shown, bool pages) {
    if (screen.attached()) {
        std::optional<RunStop> failed = screen.write_final();
        // An error that already ended the run keeps its own message and status.
        if (failed && stop.end != RunEnd::error) stop = std::move(*failed);
        screen.close();
    }
    end_characters(characters, stop);
    std::fputs(stop.message.c_str(), stdout);
    std::fflush(stdout);
    // May set stop.status to 255, so the status is returned only after this.
    end_report(report, stop, frames_shown);
    if (!report.active()) empty_stale_report(options, args, pages);
    if (!characters.text.active()) empty_stale_text(options, args, pages);
    keyboard.restore();
    return stop.status;
}

}  // namespace match
