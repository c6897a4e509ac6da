// Warnings on standard error about what a run was given that cannot be
// meant: a frames file that is an image, is no whole number of frames or
// whose frames all reach across (input/frame_file_check.h), and a run with
// more frames than the screen shows. One line each, "program: ...", and the
// run goes on as given: standard output and the outputs never change.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/run_inputs.h"
#include "state/variant.h"

namespace match {

// At start-up, once the frames file is open.
void warn_about_frame_file(const RunInputs& in);

// The line for a screen with room for `columns` frames.
void warn_screen_full(int32_t columns);

// Before drawing column `column`: said once, at the first column the
// screen cannot show whole. axmatch's pages show every frame.
template <class Variant>
void warn_when_screen_full(int32_t column);

extern template void warn_when_screen_full<SingleScale>(int32_t);
extern template void warn_when_screen_full<PerAxis>(int32_t);

}  // namespace match
