/*
 * Resizes bitmaps and places them in frames. glyphs_in_box runs the whole path: it measures each
 * glyph's ink, has fit_factor find the scale, crops and resizes with scale_smooth, and centres the
 * result. Reduction goes through scale_bitmap, which weighs the input area under an output pixel,
 * while enlargement samples between pixel centres. Both cut at one half, so the result is again
 * plain ink or paper.
 */
#include "image/glyph_scaling.h"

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

// Cuts the input axis into out equal stretches and weighs the cells under each. For 5 cells into 2
// the step is 2.5: output 0 gets cells 0 to 2 with weights 1, 1 and 0.5, and output 1 starts at
// cell 2 with 0.5, 1 and 1.
std::vector<Overlap> axis_overlaps(int32_t in, int32_t out) {
    std::vector<Overlap> result(static_cast<size_t>(out));
    const double step = static_cast<double>(in) / out;
    for (int32_t o = 0; o < out; ++o) {
        const double lo = o * step, hi = (o + 1) * step;
        Overlap& ov = result[static_cast<size_t>(o)];
        ov.first = static_cast<int32_t>(std::floor(lo));
        for (int32_t i = ov.first; i < in && i < hi; ++i) {
            const double w = std::min<double>(hi, i + 1) - std::max<double>(lo, i);
            ov.weight.push_back(std::max(0.0, w));
        }
    }
    return result;
}

// Ink of b at (r, c) as 0 or 1, paper outside.
double ink_value(const Bitmap& b, int32_t r, int32_t c) {
    return b.ink_at(r, c) ? 1.0 : 0.0;
}

// Bilinear interpolation of b's ink at a point between pixel centres.
double ink_between(const Bitmap& b, double r, double c) {
    // floor, not truncation: row -0.25 must fall between rows -1 and 0 with fr 0.75, and the row
    // outside counts as paper.
    const auto r0 = static_cast<int32_t>(std::floor(r)), c0 = static_cast<int32_t>(std::floor(c));
    const double fr = r - r0, fc = c - c0;
    return (1 - fr) * ((1 - fc) * ink_value(b, r0, c0) + fc * ink_value(b, r0, c0 + 1)) +
           fr * ((1 - fc) * ink_value(b, r0 + 1, c0) + fc * ink_value(b, r0 + 1, c0 + 1));
}

}  // namespace

double fit_factor(std::span<const Box> sizes, const FrameBox& box) {
    const int32_t room_r = box.rows - 2 * box.margin, room_c = box.cols - 2 * box.margin;
    if (room_r < 1 || room_c < 1) {
        throw std::invalid_argument("a margin of " + std::to_string(box.margin) +
                                    " leaves no room in a frame of " + std::to_string(box.cols) +
                                    " x " + std::to_string(box.rows));
    }
    if (sizes.empty()) throw std::invalid_argument("no characters to fit");
    double factor = std::numeric_limits<double>::max();
    // The tightest side of all the sizes decides. With 60 pixels of room, inks of 30 x 20 and 40 x
    // 10 allow 2 and 1.5, so the factor is 1.5.
    for (const Box& s : sizes) {
        // An empty size sets no bound, and dividing by its sides would be meaningless.
        if (s.empty()) continue;
        factor = std::min(factor, static_cast<double>(room_r) / s.rows());
        factor = std::min(factor, static_cast<double>(room_c) / s.cols());
    }
    if (factor == std::numeric_limits<double>::max())
        throw std::invalid_argument("no character has ink");
    return factor;
}

Bitmap scale_bitmap(const Bitmap& b, double factor) {
    const auto out_r = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.rows * factor)));
    const auto out_c = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.cols * factor)));
    const std::vector<Overlap> rows = axis_overlaps(b.rows, out_r);
    const std::vector<Overlap> cols = axis_overlaps(b.cols, out_c);
    // Area of an output pixel in input pixels, taken from the rounded sizes rather than the
    // factor, since the overlaps are built from those too.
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
            // The slack keeps an exact half as ink when the summed weights come out a rounding
            // error short.
            out.set(r, c, covered >= 0.5 * cell * (1.0 - 1e-9));
        }
    }
    return out;
}

Bitmap centre_in_frame(const Bitmap& b, const FrameBox& box) {
    Bitmap frame(box.rows, box.cols);
    const Box ink = ink_box(b);
    if (ink.empty()) return frame;
    if (ink.rows() > box.rows || ink.cols() > box.cols) {
        throw std::invalid_argument("a character of " + std::to_string(ink.cols()) + " x " +
                                    std::to_string(ink.rows()) +
                                    " pixels does not fit a frame of " + std::to_string(box.cols) +
                                    " x " + std::to_string(box.rows));
    }
    // An odd spare pixel goes below or to the right: 61 rows in 64 leave 1 above and 2 below.
    const int32_t top = (box.rows - ink.rows()) / 2, left = (box.cols - ink.cols()) / 2;
    for (int32_t r = 0; r < ink.rows(); ++r)
        for (int32_t c = 0; c < ink.cols(); ++c)
            frame.set(top + r, left + c, b.at(ink.top + r, ink.left + c));
    return frame;
}

Bitmap scale_smooth(const Bitmap& b, double factor) {
    if (factor <= 1.0) return scale_bitmap(b, factor);
    const auto rows = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.rows * factor)));
    const auto cols = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.cols * factor)));
    const double step_r = double(b.rows) / rows, step_c = double(b.cols) / cols;
    Bitmap out(rows, cols);
    // The halves map pixel centres onto pixel centres: at factor 2, output rows 0 and 1 sample b
    // at rows -0.25 and 0.25.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            out.set(r, c,
                    ink_between(b, (r + 0.5) * step_r - 0.5, (c + 0.5) * step_c - 0.5) >= 0.5);
    return out;
}

std::vector<Bitmap> glyphs_in_box(std::span<const Bitmap* const> glyphs, const FrameBox& box,
                                  ScaleMode mode) {
    std::vector<Box> sizes;
    sizes.reserve(glyphs.size());
    for (const Bitmap* g : glyphs) sizes.push_back(ink_box(*g));
    const double shared = fit_factor(sizes, box);
    std::vector<Bitmap> out;
    out.reserve(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // With ScaleMode::each a blank glyph makes fit_factor throw; with set that happens only
        // when all are blank. Either factor keeps the glyph's rounded size within the room, so
        // centre_in_frame finds space for it.
        const double factor = mode == ScaleMode::set ? shared : fit_factor({&sizes[i], 1}, box);
        const Bitmap trimmed = crop(*glyphs[i], sizes[i]);
        const Bitmap scaled = scale_smooth(crop(*glyphs[i], sizes[i]), factor);
        out.push_back(centre_in_frame(scaled, box));  // blank when reduced to nothing
    }
    return out;
}

}  // namespace match
