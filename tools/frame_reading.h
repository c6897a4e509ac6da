// Reading a frames file back as bitmaps, one per complete frame, through
// the programs' own frame reader; a trailing part of a frame is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"
#include "state/frame_record.h"

namespace match {

struct FrameRange {
    int64_t first = 0;
    int64_t count = -1;  // -1: to the end of the file
};

// Throws std::runtime_error naming the path when it cannot be read.
std::vector<Bitmap> read_frames(const std::string& path, const FrameGeometry& geo,
                                const FrameRange& range = {});

}  // namespace match
