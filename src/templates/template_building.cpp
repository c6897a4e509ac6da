/*
 * Thins a glyph and prunes its spurs by a limit that grows with the glyph's own mean stroke width.
 */
#include "templates/template_building.h"

#include "templates/skeleton_paths.h"
#include "templates/thinning.h"

namespace match {

double stroke_width(const Bitmap& glyph, const Bitmap& skeleton) {
    const int64_t length = ink_count(skeleton);
    // 600 ink pixels over a skeleton of 100 give 6.0; an empty skeleton gives 0 rather than a
    // division by zero.
    return length == 0 ? 0.0 : static_cast<double>(ink_count(glyph)) / double(length);
}

Bitmap glyph_skeleton(const Bitmap& glyph, double prune_factor) {
    Bitmap raw = thin(glyph);
    if (prune_factor <= 0.0) return raw;
    // The width is measured on the unpruned skeleton, so spurs count towards its length.
    return prune_spurs(raw, prune_factor * stroke_width(glyph, raw));
}

}  // namespace match
