// The usage text and the option list printed by --help.
#pragma once

#include <optional>

#include "driver/options.h"
#include "state/stop.h"

namespace match {

void print_usage(const char* program);
void print_option_list();

// The status of a command line that ends the run before start-up: a refused
// option (its line, then the usage), --help, or a wrong argument count. -1
// when the run goes on. `refusal` is the command line's, or the caller's own.
int command_line_status(const ParsedCommandLine& cl, const std::optional<RunStop>& refusal);

}  // namespace match
