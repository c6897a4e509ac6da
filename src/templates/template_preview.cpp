/*
 * Paints templates side by side on one sheet. template_preview derives the sheet and cell sizes
 * from the first template and gives each template its corner; draw_cell then paints the shrunk
 * glyph and skeleton and lays the support points over them.
 */
#include "templates/template_preview.h"

#include <algorithm>

namespace match {
namespace {

constexpr int32_t kPerRow = 16;
constexpr int32_t kShrink = 2;
constexpr int32_t kGap = 6;
constexpr uint32_t kGlyph = 0xD8D8D8, kSkeleton = 0x505050, kPoint = 0xD00000, kEdge = 0xA0A0C0;

void draw_cell(RgbImage& img, int32_t top, int32_t left, const TemplatePicture& t) {
    const int32_t rows = t.glyph->rows / kShrink, cols = t.glyph->cols / kShrink;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t gr = r * kShrink, gc = c * kShrink;
            // A picture pixel is inked when any of the kShrink by kShrink pixels under it is, so a
            // one-pixel skeleton line does not vanish when halved.
            bool glyph = false, skel = false;
            for (int32_t dr = 0; dr < kShrink; ++dr)
                for (int32_t dc = 0; dc < kShrink; ++dc) {
                    glyph = glyph || t.glyph->ink_at(gr + dr, gc + dc);
                    skel = skel || t.skeleton->ink_at(gr + dr, gc + dc);
                }
            // The order sets what shows: the cell's edge over the skeleton, the skeleton over the
            // glyph.
            if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1)
                img.put(top + r, left + c, kEdge);
            else if (skel)
                img.put(top + r, left + c, kSkeleton);
            else if (glyph)
                img.put(top + r, left + c, kGlyph);
        }
    }
    // Each point becomes a 3 by 3 dot, clipped to its cell so that it cannot spill into the gap or
    // a neighbour.
    for (const GridPoint& p : *t.points)
        for (int32_t dr = -1; dr <= 1; ++dr)
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const int32_t r = p.row / kShrink + dr, c = p.column / kShrink + dc;
                if (r >= 0 && r < rows && c >= 0 && c < cols) img.put(top + r, left + c, kPoint);
            }
}

}  // namespace

RgbImage template_preview(std::span<const TemplatePicture> templates) {
    const auto n = static_cast<int32_t>(templates.size());
    // The list must not be empty, and the glyphs should share the first one's size, since it sets
    // the pitch of all cells.
    const int32_t cell_r = templates[0].glyph->rows / kShrink + kGap;
    const int32_t cell_c = templates[0].glyph->cols / kShrink + kGap;
    const int32_t per_row = std::min(n, kPerRow);
    // 20 templates of 300 by 300 make 2 rows of cells 156 apart: 2 * 156 + 6 = 318 high and 16 *
    // 156 + 6 = 2502 wide. The extra gap closes the far margin.
    RgbImage img(((n + kPerRow - 1) / kPerRow) * cell_r + kGap, per_row * cell_c + kGap, 0xFF);
    for (int32_t k = 0; k < n; ++k)
        draw_cell(img, kGap + (k / kPerRow) * cell_r, kGap + (k % kPerRow) * cell_c,
                  templates[size_t(k)]);
    return img;
}

}  // namespace match
