// The run's outputs at start-up: the --screen and --report paths checked
// against the inputs and each other, the snapshot path handed to the screen,
// and the report opened with its run line. Shared by the serial and the
// cluster drivers so both refuse the same paths in the same order.
#pragma once

#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "driver/screen_output.h"

namespace match {

// Throws a RunStop for a refused path, a report that cannot be opened or is
// in use by another run, or a run line that cannot be written. Only a path
// known to name no input (nor the report) is ever written; with pages, every
// page the screen may write (PATH-P<n>) is checked too.
void open_outputs(const RunInputs& in, const Options& options, const char* program, bool pages,
                  ScreenOutput& screen, RunReport& report);

}  // namespace match
