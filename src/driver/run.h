// The programs' entry: options, start-up, the frame loop and the end.
#pragma once

namespace match {

template <class Variant>
int run_program(int argc, char** argv);

}  // namespace match

#include "driver/run_impl.h"
