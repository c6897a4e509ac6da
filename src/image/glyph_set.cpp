/*
 * Renders characters of a font into bitmaps of one box size. glyph_set_scale works from outlines
 * in font units, before anything is drawn; render_glyph_set then draws at that scale, binarises
 * and centres. render_glyphs either hands on the whole set or calls it once per character, which
 * gives each its own scale.
 */
#include "image/glyph_set.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "input/char_names.h"

namespace match {
namespace {

OutlineExtent checked_extent(const FontFace& font, char32_t c) {
    if (!font.has_char(c))
        throw std::runtime_error("character " + describe_char(c) + " is not in font " +
                                 font.path());
    const OutlineExtent e = font.extent(c);
    if (e.empty())
        throw std::runtime_error("character " + describe_char(c) + " has no ink in font " +
                                 font.path());
    return e;
}

}  // namespace

double glyph_set_scale(const FontFace& font, std::span<const char32_t> chars, const FrameBox& box) {
    // One pixel is held back because an outline placed at a fraction of a pixel can touch one more
    // row than its height: 59 pixels high, it may spread over 60. A box of 64 with margin 2 thus
    // leaves 59.
    const double room_r = box.rows - 2.0 * box.margin - 1.0;
    const double room_c = box.cols - 2.0 * box.margin - 1.0;
    if (room_r < 1.0 || room_c < 1.0) {
        throw std::invalid_argument("a margin of " + std::to_string(box.margin) +
                                    " leaves no room in a box of " + std::to_string(box.cols) +
                                    " x " + std::to_string(box.rows));
    }
    // With no characters this value is returned as it stands; render_glyph_set then draws nothing.
    double scale = std::numeric_limits<double>::max();
    for (char32_t c : chars) {
        const OutlineExtent e = checked_extent(font, c);
        scale = std::min({scale, room_r / e.rows, room_c / e.cols});
    }
    return scale;
}

std::vector<Bitmap> render_glyph_set(const FontFace& font, std::span<const char32_t> chars,
                                     const FrameBox& box, const Threshold& threshold) {
    const double scale = glyph_set_scale(font, chars, box);
    std::vector<Bitmap> out;
    for (char32_t c : chars) {
        const Bitmap glyph = binarise(font.render(c, scale).coverage, threshold);
        // An outline with ink is no guarantee here: at a small scale a thin stroke's coverage can
        // stay below a fixed level.
        if (ink_box(glyph).empty())
            throw std::runtime_error("character " + describe_char(c) + " of font " + font.path() +
                                     " has no ink at " + std::to_string(box.cols) + " x " +
                                     std::to_string(box.rows));
        out.push_back(centre_in_frame(glyph, box));
    }
    return out;
}

std::vector<Bitmap> render_glyphs(const FontFace& font, std::span<const char32_t> chars,
                                  const FrameBox& box, const Threshold& threshold, ScaleMode mode) {
    if (mode == ScaleMode::set) return render_glyph_set(font, chars, box, threshold);
    std::vector<Bitmap> out;
    out.reserve(chars.size());
    for (const char32_t& c : chars)
        out.push_back(render_glyph_set(font, {&c, 1}, box, threshold)[0]);
    return out;
}

}  // namespace match
