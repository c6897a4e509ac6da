// Reading a frames file back as bitmaps, one per complete frame, through
// the programs' own frame reader; a trailing part of a frame is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/raster.h"
#include "state/frame_record.h"

namespace match {

struct FrameRange {
    int64_t first = 0;
    int64_t count = -1;  // -1: to the end of the file
};

// Complete frames of the file, from its size. Throws std::runtime_error
// naming the path when it cannot be opened.
int64_t count_frames(const std::string& path, const FrameGeometry& geo);

// Calls visit(index, frame) for every frame of the range in file order, one
// frame in memory at a time. Throws std::runtime_error naming the path when
// it cannot be read.
void for_each_frame(const std::string& path, const FrameGeometry& geo, const FrameRange& range,
                    const std::function<void(int64_t, const Bitmap&)>& visit);

std::vector<Bitmap> read_frames(const std::string& path, const FrameGeometry& geo,
                                const FrameRange& range = {});

}  // namespace match
