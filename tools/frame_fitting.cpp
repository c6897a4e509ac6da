/*
 * Fits characters into frames in three steps that callers run in order: fit_factor finds the
 * largest scale at which the given ink boxes fit inside the margins, scale_bitmap resamples by
 * area coverage, and centre_in_frame copies the ink to the middle of a blank frame. The factor is
 * measured on ink, so bitmaps should be trimmed before they are scaled.
 */
#include "frame_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace match {
namespace {

// Coverage weights of one axis: for output index o, the input cells it
// overlaps and by how much (in input cells).
struct Overlap {
    int32_t first = 0;
    std::vector<double> weight;
};

// Splits in cells evenly among out outputs. For 5 into 2 the step is 2.5: output 0 covers cells 0,
// 1, 2 with weights 1, 1, 0.5, and output 1 starts at cell 2 with weights 0.5, 1, 1.
std::vector<Overlap> axis_overlaps(int32_t in, int32_t out) {
    std::vector<Overlap> result(static_cast<size_t>(out));
    const double step = static_cast<double>(in) / out;
    for (int32_t o = 0; o < out; ++o) {
        const double lo = o * step, hi = (o + 1) * step;
        Overlap& ov = result[static_cast<size_t>(o)];
        ov.first = static_cast<int32_t>(std::floor(lo));
        // The test against in keeps the last output inside the bitmap even if rounding puts hi
        // slightly above in.
        for (int32_t i = ov.first; i < in && i < hi; ++i) {
            const double w = std::min<double>(hi, i + 1) - std::max<double>(lo, i);
            ov.weight.push_back(std::max(0.0, w));
        }
    }
    return result;
}

}  // namespace

double fit_factor(std::span<const Box> sizes, const FrameBox& box) {
    // The margin is taken from both sides of each axis.
    const int32_t room_r = box.rows - 2 * box.margin, room_c = box.cols - 2 * box.margin;
    if (room_r < 1 || room_c < 1) {
        throw std::invalid_argument("a margin of " + std::to_string(box.margin) +
                                    " leaves no room in a frame of " + std::to_string(box.cols) +
                                    " x " + std::to_string(box.rows));
    }
    if (sizes.empty()) throw std::invalid_argument("no characters to fit");
    double factor = std::numeric_limits<double>::max();
    for (const Box& s : sizes) {
        // A blank box sets no limit, and its size must not become a divisor.
        if (s.empty()) continue;
        // The tightest side of any box decides. With room for 16 x 16, boxes of 32 x 8 and 10 x 20
        // allow 0.5, 2, 1.6 and 0.8, so the factor is 0.5. It exceeds 1 when all are small.
        factor = std::min(factor, static_cast<double>(room_r) / s.rows());
        factor = std::min(factor, static_cast<double>(room_c) / s.cols());
    }
    // Still at its starting value, so every box was blank.
    if (factor == std::numeric_limits<double>::max())
        throw std::invalid_argument("no character has ink");
    return factor;
}

Bitmap scale_bitmap(const Bitmap& b, double factor) {
    // At least one row and one column, however small the factor, so there is no division by zero
    // below.
    const auto out_r = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.rows * factor)));
    const auto out_c = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.cols * factor)));
    const std::vector<Overlap> rows = axis_overlaps(b.rows, out_r);
    const std::vector<Overlap> cols = axis_overlaps(b.cols, out_c);
    // Area of one output pixel, measured in input pixels.
    const double cell =
        (static_cast<double>(b.rows) / out_r) * (static_cast<double>(b.cols) / out_c);
    Bitmap out(out_r, out_c);
    for (int32_t r = 0; r < out_r; ++r) {
        const Overlap& orow = rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < out_c; ++c) {
            const Overlap& ocol = cols[static_cast<size_t>(c)];
            double covered = 0.0;
            for (size_t i = 0; i < orow.weight.size(); ++i)
                for (size_t j = 0; j < ocol.weight.size(); ++j)
                    if (b.at(orow.first + int32_t(i), ocol.first + int32_t(j)))
                        covered += orow.weight[i] * ocol.weight[j];
            // Ink when at least half covered; the tiny slack keeps an exact half from being lost
            // to rounding. When halving, a 2 x 2 block with two ink pixels gives ink and one with
            // a single pixel gives paper, so a sparse glyph can vanish.
            out.set(r, c, covered >= 0.5 * cell * (1.0 - 1e-9));
        }
    }
    return out;
}

Bitmap centre_in_frame(const Bitmap& b, const FrameBox& box) {
    Bitmap frame(box.rows, box.cols);
    const Box ink = ink_box(b);
    // A glyph that lost all its ink in scaling gives a blank frame.
    if (ink.empty()) return frame;
    // Also keeps top and left below from going negative.
    if (ink.rows() > box.rows || ink.cols() > box.cols) {
        throw std::invalid_argument("a character of " + std::to_string(ink.cols()) + " x " +
                                    std::to_string(ink.rows()) +
                                    " pixels does not fit a frame of " + std::to_string(box.cols) +
                                    " x " + std::to_string(box.rows));
    }
    // An odd pixel left over goes to the bottom or right: 15 rows in a frame of 20 leave 2 above
    // and 3 below.
    const int32_t top = (box.rows - ink.rows()) / 2, left = (box.cols - ink.cols()) / 2;
    for (int32_t r = 0; r < ink.rows(); ++r)
        for (int32_t c = 0; c < ink.cols(); ++c)
            frame.set(top + r, left + c, b.at(ink.top + r, ink.left + c));
    return frame;
}

}  // namespace match
