/*
 * Draws the reader's findings over the binarised page and writes the picture as a PNG. Ink goes
 * down first, then for each line its baseline and box, then its words and their characters, so
 * later marks cover earlier ones where they meet.
 */
#include "page/outputs/debug_image.h"

#include <algorithm>
#include <cmath>

#include "image/png_writing.h"
#include "input/output_file.h"

namespace match {
namespace {

constexpr uint32_t kChar = 0xE02020, kWord = 0x20A020, kLine = 0x2040E0;

void put(RgbImage& img, int32_t r, int32_t c, uint32_t colour) {
    // Boxes are grown before drawing and baselines may slope off the page, so pixels outside the
    // image are dropped here.
    if (r >= 0 && r < img.rows && c >= 0 && c < img.cols) img.put(r, c, colour);
}

// The box one pixel outside b, so that the ink stays visible.
void outline(RgbImage& img, const Box& b, int32_t grow, uint32_t colour) {
    // An empty box has no edges to draw.
    if (b.empty()) return;
    const int32_t t = b.top - grow, l = b.left - grow, bo = b.bottom + grow, ri = b.right + grow;
    for (int32_t c = l; c <= ri; ++c) {
        put(img, t, c, colour);
        put(img, bo, c, colour);
    }
    for (int32_t r = t; r <= bo; ++r) {
        put(img, r, l, colour);
        put(img, r, ri, colour);
    }
}

}  // namespace

void write_debug_image(const std::string& path, const Bitmap& ink, const ReadPage& page) {
    // Starts all white; only ink pixels are then set to black.
    RgbImage img(ink.rows, ink.cols, 255);
    for (int32_t r = 0; r < ink.rows; ++r)
        for (int32_t c = 0; c < ink.cols; ++c)
            if (ink.at(r, c)) img.put(r, c, 0x000000);
    for (const ReadBlock& b : page.blocks) {
        for (const ReadLine& l : b.lines) {
            for (int32_t c = l.box.left; c <= l.box.right; ++c)
                put(img, static_cast<int32_t>(std::floor(l.metrics.baseline_at(c))), c, kLine);
            // The margins 3, 2 and 1 keep the frames apart when a line holds a single word of a
            // single character and all three boxes are the same.
            outline(img, l.box, 3, kLine);
            for (const ReadWord& w : l.words) {
                outline(img, w.box, 2, kWord);
                for (const ReadChar& ch : w.chars) outline(img, ch.box, 1, kChar);
            }
        }
    }
    write_file_atomically(path, encode_png(img));
}

}  // namespace match
