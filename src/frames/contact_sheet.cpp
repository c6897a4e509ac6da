/*
 * Draws frames into one RGB sheet, filling the grid row by row. cell_of fixes a single cell size
 * from the frame size, the zoom and the digits of the last index; sheet_size and contact_sheet
 * both derive from it, so the sheet's dimensions and the drawing positions agree. Each cell then
 * gets its number first and its outlined frame below. Sizes are computed in 64 bits and narrowed
 * when the image is made.
 */
#include "frames/contact_sheet.h"

#include <algorithm>
#include <array>
#include <string>

namespace match {
namespace {

constexpr int32_t kGap = 4;        // blank pixels around every cell
constexpr int32_t kDigitRows = 5;  // digit glyphs are 3 x 5
constexpr int32_t kDigitAdvance = 4;
constexpr int32_t kBand = kDigitRows + 2;  // the index band above a frame
constexpr uint32_t kInk = 0x000000, kOutline = 0xB4B4C8, kDigits = 0xB00000;

// Rows of the digits 0-9, three bits each (bit 2 the leftmost pixel).
constexpr std::array<std::array<uint8_t, 5>, 10> kDigitGlyphs{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

struct Cell {
    int64_t width = 0, height = 0;
};

// The wider of frame and number decides the width. A 64x64 frame at zoom 1 with last index 999
// gives max(66, 12) + 4 = 70 by 7 + 64 + 2 + 4 = 77; an 8-pixel-wide frame with index 12345 gives
// max(10, 20) + 4 = 24.
Cell cell_of(int32_t frame_rows, int32_t frame_cols, int64_t last_index, int32_t zoom) {
    const auto digits = static_cast<int64_t>(std::to_string(last_index).size());
    const int64_t frame_w = int64_t{frame_cols} * zoom + 2;  // outline included
    return Cell{std::max(frame_w, digits * kDigitAdvance) + kGap,
                kBand + int64_t{frame_rows} * zoom + 2 + kGap};
}

// The value must not be negative, since each character of its text indexes the digit table. A row
// value of 6, binary 110, lights the left and middle pixels.
void draw_number(RgbImage& sheet, int32_t top, int32_t left, int64_t value) {
    const std::string text = std::to_string(value);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = kDigitGlyphs[size_t(text[i] - '0')];
        for (int32_t r = 0; r < kDigitRows; ++r)
            for (int32_t c = 0; c < 3; ++c)
                if ((glyph[size_t(r)] >> (2 - c)) & 1)
                    sheet.put(top + r, left + int32_t(i) * kDigitAdvance + c, kDigits);
    }
}

void draw_frame(RgbImage& sheet, int32_t top, int32_t left, const Bitmap& frame, int32_t zoom) {
    const int32_t h = frame.rows * zoom + 2, w = frame.cols * zoom + 2;
    for (int32_t c = 0; c < w; ++c) {
        sheet.put(top, left + c, kOutline);
        sheet.put(top + h - 1, left + c, kOutline);
    }
    for (int32_t r = 0; r < h; ++r) {
        sheet.put(top + r, left, kOutline);
        sheet.put(top + r, left + w - 1, kOutline);
    }
    // Dividing by zoom repeats each frame pixel: at zoom 3, sheet rows 0 to 2 all read frame row
    // 0. The offset of 1 steps inside the outline, and blank pixels keep the background.
    for (int32_t r = 0; r < frame.rows * zoom; ++r)
        for (int32_t c = 0; c < frame.cols * zoom; ++c)
            if (frame.at(r / zoom, c / zoom)) sheet.put(top + 1 + r, left + 1 + c, kInk);
}

}  // namespace

std::pair<int64_t, int64_t> sheet_size(int64_t count, int32_t frame_rows, int32_t frame_cols,
                                       int64_t last_index, const SheetLayout& layout) {
    const Cell cell = cell_of(frame_rows, frame_cols, last_index, layout.zoom);
    const int64_t cols = std::min<int64_t>(count, layout.columns);
    // Rounds up, so 20 frames in 16 columns take 35 / 16 = 2 rows. A cell carries its gap at the
    // right and bottom; the extra kGap below is the margin at the left and top.
    const int64_t rows = (count + layout.columns - 1) / layout.columns;
    return {rows * cell.height + kGap, cols * cell.width + kGap};
}

RgbImage contact_sheet(std::span<const Bitmap> frames, int64_t first_index,
                       const SheetLayout& layout) {
    const int64_t count = static_cast<int64_t>(frames.size());
    // The last index has the most digits, so a cell wide enough for it fits every number. At least
    // one frame is required, as frames[0] supplies the size.
    const int64_t last = first_index + count - 1;
    const auto [rows, cols] = sheet_size(count, frames[0].rows, frames[0].cols, last, layout);
    const Cell cell = cell_of(frames[0].rows, frames[0].cols, last, layout.zoom);
    RgbImage sheet(int32_t(rows), int32_t(cols), 0xFF);
    for (int64_t k = 0; k < count; ++k) {
        const auto top = static_cast<int32_t>(kGap + (k / layout.columns) * cell.height);
        const auto left = static_cast<int32_t>(kGap + (k % layout.columns) * cell.width);
        draw_number(sheet, top, left, first_index + k);
        draw_frame(sheet, top + kBand, left, frames[size_t(k)], layout.zoom);
    }
    return sheet;
}

}  // namespace match
