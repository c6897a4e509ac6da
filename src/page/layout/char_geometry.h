// Where a character sits against its line: how far its top reaches above
// the baseline and its bottom below it, in the line's own measures; and the
// place a letter or digit is expected to take (short like x or tall like H,
// on the baseline or below it like p), which tells c from C, p from P and
// look-alikes apart where the templates, drawn at one size, cannot.
#pragma once

#include <optional>

#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {

struct CharPlace {
    double top = 0.0;     // rows of the character above the baseline
    double bottom = 0.0;  // rows below the baseline its lowest pixel reaches (negative: above)
    double x_height = 0.0, cap_height = 0.0;
    double rows = 0.0, cols = 0.0;
    bool dot_above = false;  // a separate dot over the rest (i, j)
    int counters = -1;       // regions of paper its ink encloses (-1: not counted)
};

CharPlace place_of(const Box& box, const LineMetrics& m);

// The place of a character of the layout, with whether it is dotted and
// its counters.
CharPlace place_of(const PagePieces& pieces, const PageChar& ch, const LineMetrics& m);

enum class Reach { any, short_top, tall_top };
enum class Depth { any, on_base, below_base };

struct ExpectedPlace {
    Reach reach = Reach::any;
    Depth depth = Depth::any;
    bool dotted = false;
};

// Letters and digits of the Latin alphabet; anything else expects nothing.
ExpectedPlace expected_place(char32_t c);

// Whether the measured place agrees with what the character expects.
bool fits_place(const CharPlace& p, const ExpectedPlace& e);

}  // namespace match
