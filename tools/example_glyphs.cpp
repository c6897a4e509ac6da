/*
 * Gathers labelled example glyphs, groups them by character and draws chosen ones into boxes of
 * one size. Frames become examples through their labels file, examples_by_char hands out pointers
 * to them, and glyphs_in_box takes bitmaps, measures their ink, scales them and centres them.
 * Enlarging interpolates between pixels, while reducing is left to scale_bitmap.
 */
#include "example_glyphs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "char_list.h"
#include "frame_reading.h"
#include "labels_file.h"

namespace match {
namespace {

// Ink of b at (r, c) as 0 or 1, paper outside.
double ink_value(const Bitmap& b, int32_t r, int32_t c) {
    return b.ink_at(r, c) ? 1.0 : 0.0;
}

// Bilinear interpolation of b's ink at a point between pixel centres.
double ink_between(const Bitmap& b, double r, double c) {
    // Floor, not truncation: at r = -0.25 the row is -1 with fr = 0.75, where truncation would
    // give row 0 and a negative weight.
    const auto r0 = static_cast<int32_t>(std::floor(r)), c0 = static_cast<int32_t>(std::floor(c));
    const double fr = r - r0, fc = c - c0;
    return (1 - fr) * ((1 - fc) * ink_value(b, r0, c0) + fc * ink_value(b, r0, c0 + 1)) +
           fr * ((1 - fc) * ink_value(b, r0 + 1, c0) + fc * ink_value(b, r0 + 1, c0 + 1));
}

}  // namespace

std::vector<Example> examples_from_frames(const std::string& path, const FrameGeometry& geo) {
    const std::vector<char32_t> labels = read_labels_file(path + ".labels");
    const int64_t frames = count_frames(path, geo);
    // Must come before the loop, which looks up labels by frame number.
    if (int64_t(labels.size()) != frames)
        throw std::runtime_error(path + ".labels has " + std::to_string(labels.size()) +
                                 " labels for " + std::to_string(frames) + " frames in " + path);
    std::vector<Example> out;
    for_each_frame(path, geo, {}, [&](int64_t k, const Bitmap& frame) {
        const Box box = ink_box(frame);
        const char32_t label = labels[size_t(k)];
        // Skips this frame only; k still counts it, so the origins keep the numbers of the file.
        if (box.empty() || label == kUnknownLabel) return;
        out.push_back({crop(frame, box), label, path + " frame " + std::to_string(k), frame});
    });
    return out;
}

// The result points into examples, which must outlive it and must not be resized meanwhile.
std::vector<std::vector<const Example*>> examples_by_char(const std::vector<Example>& examples,
                                                          std::span<const char32_t> chars) {
    std::vector<std::vector<const Example*>> out(chars.size());
    for (const Example& e : examples) {
        // Finds the first match only, so chars must hold no character twice: the second one's list
        // would stay empty and throw below. Labels that are not in chars are ignored.
        const auto at = std::find(chars.begin(), chars.end(), e.label);
        if (at != chars.end()) out[size_t(at - chars.begin())].push_back(&e);
    }
    for (size_t i = 0; i < chars.size(); ++i)
        if (out[i].empty())
            throw std::runtime_error("no example of " + describe_char(chars[i]) +
                                     " (give examples of every character of --chars)");
    return out;
}

Bitmap scale_smooth(const Bitmap& b, double factor) {
    if (factor <= 1.0) return scale_bitmap(b, factor);
    const auto rows = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.rows * factor)));
    const auto cols = std::max<int32_t>(1, static_cast<int32_t>(std::lround(b.cols * factor)));
    // Steps come from the rounded size, so the output spans the input exactly: 3 rows at factor
    // 1.5 become 5, with a step of 0.6. Adding and taking off 0.5 maps pixel centres to pixel
    // centres.
    const double step_r = double(b.rows) / rows, step_c = double(b.cols) / cols;
    Bitmap out(rows, cols);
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
    // Throws when there are no glyphs or none has ink, in either mode.
    const double shared = fit_factor(sizes, box);
    std::vector<Bitmap> out;
    out.reserve(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const double factor = mode == ScaleMode::set ? shared : fit_factor({&sizes[i], 1}, box);
        const Bitmap trimmed = crop(*glyphs[i], sizes[i]);
        // Cropped first because the factor was worked out from the ink's size, not the bitmap's.
        const Bitmap scaled = scale_smooth(crop(*glyphs[i], sizes[i]), factor);
        out.push_back(centre_in_frame(scaled, box));  // blank when reduced to nothing
    }
    return out;
}

}  // namespace match
