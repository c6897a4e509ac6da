// The usage text and the option list printed by --help.
#pragma once

namespace match {

void print_usage(const char* program);
void print_option_list();

}  // namespace match
