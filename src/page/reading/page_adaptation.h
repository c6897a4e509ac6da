// Templates made from a page's own characters: a page is set in a few
// fonts, so the characters read with confidence on a first pass make
// templates closer to the page than any bundled set. Each character with
// enough examples gets a template made from its most typical example as mksupport
// makes templates from examples (drawn into the glyph grid, thinned, support
// points spaced by one spacing calibrated on all the examples); it takes the
// place of that character's template in the set, the others stay. How many
// examples it takes is in reading_params.h.
#pragma once

#include <span>
#include <vector>

#include "image/raster.h"
#include "page/characters/page_templates.h"

namespace match {

struct PageExample {
    char32_t ch = 0;
    Bitmap frame;  // as it was recognised
};

struct AdaptedTemplates {
    PageTemplates set;
    size_t replaced = 0;  // characters whose template was made from the page
};

AdaptedTemplates adapted_templates(const PageTemplates& base,
                                   std::span<const PageExample> examples);

}  // namespace match
