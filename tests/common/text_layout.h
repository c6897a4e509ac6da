// Text laid out as print does, for the tests that need an image of a line
// or page of text: pen advances along baselines, one line per '\n', glyphs
// cut at half coverage, and the box of every non-blank character.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "image/binarisation.h"
#include "image/font_face.h"
#include "image/raster.h"
#include "input/char_names.h"

namespace match::test {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLiberationSerif =
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

struct LaidOut {
    Bitmap page;
    std::vector<Box> boxes;  // per non-blank character, in reading order
};

inline LaidOut lay_out(const FontFace& font, const std::string& text, double pixels_per_em) {
    const double ppu = pixels_per_em / font.units_per_em();
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n') + 1);
    LaidOut out{Bitmap(int32_t(pixels_per_em * 1.5) * lines + 20, int32_t(pixels_per_em) * 16), {}};
    double pen = 10.0;
    int32_t baseline = int32_t(pixels_per_em) + 10;
    for (char32_t c : decode_utf8(text)) {
        if (c == '\n') {
            pen = 10.0;
            baseline += int32_t(pixels_per_em * 1.5);
            continue;
        }
        const GlyphImage g = font.render(c, ppu);
        const Bitmap ink = binarise(g.coverage, Threshold{false, 128});
        Box box;
        const int32_t top = baseline - g.top, left = int32_t(pen) + g.left;
        for (int32_t r = 0; r < ink.rows; ++r)
            for (int32_t col = 0; col < ink.cols; ++col)
                if (ink.at(r, col)) {
                    out.page.set(top + r, left + col);
                    box = box_union(box, Box{top + r, left + col, top + r, left + col});
                }
        if (!is_blank(c)) out.boxes.push_back(box);
        pen += g.advance + pixels_per_em * 0.08;  // a little tracking keeps glyphs apart
    }
    return out;
}

}  // namespace match::test
