// Signs, looked for before the first frame is read, that a frames file is
// not what the run means: an image file given in its place, a size that is
// no whole number of frames, or a frame size under which every frame's ink
// reaches across the frame (frames of another size, or ink and paper
// swapped). Each sign is one line of text for the user; the run goes on as
// given, so nothing here changes what is recognised.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/frame_record.h"

namespace match {

// The name of the image format whose signature starts the file ("PNG",
// "TIFF", "JPEG", "PBM/PGM/PPM", "GIF", "BMP"), or empty. A BMP counts only
// when its header holds the file's own size: "BM" alone is too common.
std::string image_format(std::span<const uint8_t> head, int64_t file_size);

// The frame's ink touches both its left and right columns, or both its top
// and bottom rows (an axis of one pixel has no two edges).
bool ink_spans_frame(std::span<const uint8_t> frame, const FrameGeometry& geo);

// The warnings for the frames file open on fd, named `path` in them. Read
// with pread, so a stream on fd keeps its place; only a regular file is
// looked at, and only its first frames up to about a megabyte.
std::vector<std::string> frame_file_warnings(int fd, const std::string& path,
                                             const FrameGeometry& geo);

}  // namespace match
