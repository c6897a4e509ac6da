// What every tool's main shares: the body runs inside one handler that
// turns an exception into a single line "tool: message" on standard error
// and exit status 1; and the frame-size option, COLSxROWS or one number for
// a square frame.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/standard_descriptors.h"
#include "state/frame_record.h"

namespace match {

template <class Body>
int run_tool(const char* tool, Body&& body) {
    open_standard_descriptors();
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

// "64x64" (pixels per row x rows) or "64"; checked against the frame limits.
// Throws std::invalid_argument naming the text.
FrameGeometry parse_frame_size(std::string_view text);

}  // namespace match
