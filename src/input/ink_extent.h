// The ink extents of a frames file's largest characters: the most rows and
// the most columns that any frame's ink box spans (as sample extraction
// measures the box: from the first to the last row, and column, holding an
// ink pixel). Frames drawn in one run at one scale (mkframes, a page cut
// into characters) share a tallest and a widest character, so a frame's
// ink measured against them tells its character's size in the set whatever
// the frame size or the margins around the ink.
#pragma once

#include <cstdint>
#include <span>

#include "state/frame_record.h"

namespace match {

struct InkExtent {
    int32_t rows = 0, cols = 0;  // 0 when no frame holds ink
};

// The ink box of one frame's bytes (rows of geo.image_w bytes, the leftmost
// pixel in the top bit; bits past the last column are not pixels).
InkExtent frame_ink_extent(const FrameGeometry& geo, std::span<const uint8_t> frame);

// The largest rows and the largest columns over the whole frames that fd
// holds, read by offset from its start (the file position is left alone);
// {0, 0} when no frame holds ink or the file cannot be read.
InkExtent largest_ink_extent(int fd, const FrameGeometry& geo);

}  // namespace match
