// The frame-size option of the tools: COLSxROWS or one number for a square
// frame, checked against the frame limits.
#pragma once

#include <string_view>

#include "state/frame_record.h"

namespace match {

// "64x64" (pixels per row x rows) or "64". Throws std::invalid_argument
// naming the text.
FrameGeometry parse_frame_size(std::string_view text);

}  // namespace match
