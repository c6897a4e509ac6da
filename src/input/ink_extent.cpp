/*
 * Measures the box around the ink of a packed frame, and the largest such box sides over a whole
 * file. largest_ink_extent reads the file in blocks of whole frames and passes each frame to
 * frame_ink_extent. Rows and columns are maximised separately, so the two results may come from
 * different frames.
 */
#include "input/ink_extent.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace match {

InkExtent frame_ink_extent(const FrameGeometry& geo, std::span<const uint8_t> frame) {
    const auto row_bytes = static_cast<size_t>(geo.image_w);
    std::vector<uint8_t> columns(row_bytes, 0);  // the rows' bytes or-ed together
    int32_t first_row = -1, last_row = -1;
    // The bits of the last byte that are pixels.
    const int spare = static_cast<int>(row_bytes * 8) - geo.image_h;
    // Clears the padding bits: 20 columns in 3 bytes leave 4 spare bits and a mask of 0xF0.
    const auto last_mask = static_cast<uint8_t>(0xFFu << spare);
    for (int32_t r = 0; r < geo.image_v; ++r) {
        const uint8_t* row = frame.data() + static_cast<size_t>(r) * row_bytes;
        bool ink = false;
        for (size_t b = 0; b < row_bytes; ++b) {
            const auto bits =
                static_cast<uint8_t>(b + 1 == row_bytes ? row[b] & last_mask : row[b]);
            // Folding all rows into one lets the column search below look at a single row of bits.
            columns[b] = static_cast<uint8_t>(columns[b] | bits);
            ink = ink || bits != 0;
        }
        if (!ink) continue;
        if (first_row < 0) first_row = r;
        last_row = r;
    }
    // Past this point some pixel is set, so the column loop is sure to find a first and a last
    // column.
    if (first_row < 0) return {};
    int32_t first_col = -1, last_col = -1;
    for (int32_t c = 0; c < geo.image_h; ++c) {
        if ((columns[static_cast<size_t>(c / 8)] & (0x80u >> (c % 8))) == 0) continue;
        if (first_col < 0) first_col = c;
        last_col = c;
    }
    return {last_row - first_row + 1, last_col - first_col + 1};
}

InkExtent largest_ink_extent(int fd, const FrameGeometry& geo) {
    // At least one frame, even when a frame is larger than 1 MiB. The buffer is a whole number of
    // frames, so none straddles two blocks: 3000-byte frames go 349 to a read.
    const auto frame_bytes = static_cast<size_t>(geo.frame_bytes());
    // Many frames a read: the file is read once, in large pieces.
    const size_t per_read = std::max<size_t>(1, (1u << 20) / frame_bytes);
    std::vector<uint8_t> buffer(per_read * frame_bytes);
    InkExtent most;
    for (off_t at = 0;;) {
        size_t got = 0;
        // pread may return less than asked, so the block is filled in a loop and stays short only
        // at the end of the file.
        while (got < buffer.size()) {
            const ssize_t n =
                ::pread(fd, buffer.data() + got, buffer.size() - got, at + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            // A read error discards the maxima found so far rather than passing off a partial
            // result as the file's.
            if (n < 0) return {};
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        for (size_t f = 0; f + frame_bytes <= got; f += frame_bytes) {
            const InkExtent e =
                frame_ink_extent(geo, std::span<const uint8_t>(buffer.data() + f, frame_bytes));
            most.rows = std::max(most.rows, e.rows);
            most.cols = std::max(most.cols, e.cols);
        }
        // A file ending exactly on a block boundary takes one more round, which reads nothing and
        // returns here.
        if (got < buffer.size()) return most;
        at += static_cast<off_t>(got);
    }
}

}  // namespace match
