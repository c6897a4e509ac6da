// The programs' density test seen from the tools: how many samples the
// programs' own sample extraction takes from a frame, and whether a
// template's support points per sample lie within each program's bounds.
#pragma once

#include <array>
#include <cstdint>

#include "image/raster.h"

namespace match {

struct DensityBounds {
    const char* program;
    float lo, hi;
};

// sqmatch first, then axmatch.
std::array<DensityBounds, 2> density_bounds();

// Samples of a frame bitmap (rows x cols, at most kMaxFrameBytes packed) as
// the programs select them; 0 for a frame without ink. Throws
// std::invalid_argument for a frame the programs refuse (more ink than
// kMaxInkPixels, or too large).
int32_t sample_count(const Bitmap& frame);

// Support points per sample as the density test forms it.
float points_per_sample(int32_t points, int32_t samples);

bool within(const DensityBounds& b, float rate);

}  // namespace match
