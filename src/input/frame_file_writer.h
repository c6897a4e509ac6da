// Writing frame files: a bitmap of image_v rows of image_h pixels becomes
// one headerless 1-bit packed frame (rows of image_w bytes, row 0 first, the
// leftmost pixel in bit 7, spare bits of a row clear), and frames are
// appended back to back. Owns the checks on the frame geometry: sizes from
// 1 to kMaxDimension and at most kMaxFrameBytes bytes per frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "state/frame_record.h"

namespace match {

// The geometry of frames of image_h pixels per row and image_v rows. Throws
// std::invalid_argument, naming the value and the limit, when a size is
// below 1 or above kMaxDimension or a frame would exceed kMaxFrameBytes.
FrameGeometry frame_geometry(int64_t image_h, int64_t image_v);

// Appends the frame of pixels (image_v x image_h, row-major, one byte per
// pixel, non-zero is ink) to the bytes of a frame file. Throws
// std::invalid_argument when pixels does not hold exactly one frame.
void append_frame(std::vector<uint8_t>& file, const FrameGeometry& geo,
                  std::span<const uint8_t> pixels);

}  // namespace match
