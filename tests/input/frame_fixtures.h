// Small frames for the input tests: a blank frame of a given size with ink
// set pixel by pixel or block by block.
#pragma once

#include <cstdint>
#include <vector>

#include "state/frame_record.h"

namespace match::testing {

struct TestFrame {
    FrameGeometry geo;
    std::vector<uint8_t> bytes;

    TestFrame(int16_t h, int16_t v) : geo{h, v, static_cast<int16_t>(bytes_per_row(h))} {
        bytes.assign(static_cast<size_t>(geo.frame_bytes()), 0);
    }
    TestFrame& set(int row, int col) {
        bytes[static_cast<size_t>(row * geo.image_w + col / 8)] |=
            static_cast<uint8_t>(0x80u >> (col % 8));
        return *this;
    }
    TestFrame& block(int row, int col, int rows, int cols) {
        for (int r = row; r < row + rows; ++r)
            for (int c = col; c < col + cols; ++c) set(r, c);
        return *this;
    }
};

}  // namespace match::testing
