/*
 * Settles where the run writes, in two stages: every path is compared with the inputs and the
 * other outputs, and only then is the snapshot path handed over and the report opened. That order
 * must stay, since opening a regular report file empties it, and a clash found afterwards would
 * already have cost the file.
 */
#include "driver/run_outputs.h"

#include <cerrno>
#include <optional>
#include <string>

#include "driver/page_paths.h"
#include "driver/run_stop.h"
#include "platform/png_snapshot.h"
#include "state/messages.h"

namespace match {

namespace {

// Every page the screen may write, checked before the first frame: none may
// name an input, the report or the text.
void refuse_pages_over(const RunInputs& in, const std::string& screen, const Options& options) {
    for (const std::string& input : input_paths(in)) {
        // The page number found is turned back into a path for the message: an input that is page
        // 3 is refused under the name page_png_path gives for 3.
        if (const auto page = page_of_screen(input, screen)) {
            throw failure(msg::page_names_input(
                screen, page_png_path(screen, static_cast<int>(*page)), input));
        }
    }
    const auto page_name = [&](long page) { return page_png_path(screen, static_cast<int>(page)); };
    // A report of "-" goes to standard output, so there is no file a page could overwrite.
    if (options.report && *options.report != "-") {
        if (const auto page = page_of_screen(*options.report, screen))
            throw failure(msg::page_names_report(screen, page_name(*page), *options.report));
    }
    if (options.text && *options.text != "-") {
        if (const auto page = page_of_screen(*options.text, screen))
            throw failure(
                msg::page_names_output(screen, page_name(*page), "--text", *options.text));
    }
}

// The text file against the inputs and the other outputs, before any
// output is opened: a refused text never costs an input or the report.
void refuse_text_path(const RunInputs& in, const Options& options) {
    if (!options.text || *options.text == "-") return;
    const std::string& path = *options.text;
    refuse_input_as_output(in, "--text", path);
    if (options.report && *options.report != "-")
        refuse_same_output("--text", path, "--report", *options.report);
    if (options.screen) refuse_same_output("--text", path, "--screen", *options.screen);
}

}  // namespace

void open_outputs(const RunInputs& in, const Options& options, const char* program, bool pages,
                  ScreenOutput& screen, RunReport& report) {
    if (options.screen) refuse_input_as_output(in, "--screen", *options.screen);
    if (options.report) refuse_input_as_output(in, "--report", *options.report);
    if (options.screen && options.report) refuse_same_output(*options.screen, *options.report);
    refuse_text_path(in, options);
    if (options.screen && pages) refuse_pages_over(in, *options.screen, options);
    if (options.screen) screen.set_snapshot_path(*options.screen, in);
    if (!options.report) return;
    if (!report.open(*options.report)) {
        // RunReport::open preserves errno across its own clean-up, and this must be tested before
        // any other call changes it. EWOULDBLOCK means another holder has the report's lock.
        if (errno == EWOULDBLOCK) {
            throw failure(msg::report_in_use(*options.report));
        }
        throw failure(msg::cannot_open_report(*options.report));
    }
    const RunDescription d{program,         in.seed,        in.support_path, in.image_path,
                           in.char_num_arg, in.image_h_arg, in.image_v_arg,  in.search_range_arg,
                           options.weights};
    // The character list starts empty, and with it empty no characters field is written. The same
    // form goes to the report and the run line, so the detail announced there matches the frame
    // lines.
    const ReportForm form{options.report_detail, {}};
    report.set_form(form);
    report.write(run_line(d, form));
    // A failed write is only remembered by the report, so it has to be asked for here to stop the
    // run before the first frame.
    check_report(report);
}

}  // namespace match
