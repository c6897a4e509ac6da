// A page's frames grouped by shape: the same letter of the same face comes
// out of framing nearly the same wherever it is printed, so frames that
// differ in few pixels are one shape class, led by the frame that stands
// for it. Pixel-identical frames are always one class; with a match share
// above 0, a frame joins the nearest class whose leader differs from it in
// at most that share of their ink pixels (differing / (ink a + ink b)).
// Frames are compared as framed (centred alike), only with frames of their
// size. The grouping depends on the frames and their order alone.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "image/raster.h"

namespace match {

struct ShapeClasses {
    std::vector<size_t> class_of;  // each frame's class
    std::vector<size_t> leader;    // each class's leading frame (one of its own)

    size_t size() const { return leader.size(); }
};

// match: the share of differing pixels a frame may have to its class's
// leader, 0 (or less: pixel-identical only) to 1 (every frame of a size).
ShapeClasses shape_classes(std::span<const Bitmap* const> frames, double match);

// The share of differing pixels between two frames of one size
// (differing / (ink a + ink b)); 0 for two empty frames, 1 for frames of
// different sizes.
double differing_share(const Bitmap& a, const Bitmap& b);

}  // namespace match
