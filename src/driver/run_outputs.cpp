#include "driver/run_outputs.h"

#include <string>

#include "driver/run_stop.h"

namespace match {

void open_outputs(const RunInputs& in, const Options& options, const char* program,
                  ScreenOutput& screen, RunReport& report) {
    if (options.screen) refuse_input_as_output(in, "--screen", *options.screen);
    if (options.report) refuse_input_as_output(in, "--report", *options.report);
    if (options.screen && options.report) refuse_same_output(*options.screen, *options.report);
    if (options.screen) screen.set_snapshot_path(*options.screen, in);
    if (!options.report) return;
    if (!report.open(*options.report)) {
        throw failure("cannot open report file " + *options.report + "\n");
    }
    const RunDescription d{program,         in.seed,        in.support_path, in.image_path,
                           in.char_num_arg, in.image_h_arg, in.image_v_arg,  in.search_range_arg,
                           options.weights};
    report.write(run_line(d));
    check_report(report);
}

}  // namespace match
