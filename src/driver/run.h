// The programs' entry: options, start-up, the frame loop and the end. The
// serial run is in run.cpp, instantiated there for both variants.
#pragma once

#include "state/variant.h"

namespace match {

template <class Variant>
int run_program(int argc, char** argv);

extern template int run_program<SingleScale>(int, char**);
extern template int run_program<PerAxis>(int, char**);

}  // namespace match
