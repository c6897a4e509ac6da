// The tuning values of the reading's passes: which words the page's own
// templates are made from, how many examples a character needs and how
// the typical one is chosen, and the support points the templates are
// spaced for. The passes otherwise read with the stages' values.
// kReadingParams lists them.
#pragma once

#include <cstddef>

#include "state/tuning_param.h"

namespace match {

inline constexpr Param kConfidentShortest{"confident_shortest", size_t{2}, "letters",
                                          "a shorter word is never read sure"};
inline constexpr Param kConfidentLength{"confident_length", size_t{4}, "letters",
                                        "a listed word this long, or a common one, is read sure"};
inline constexpr Param kMinExamples{"min_examples", size_t{3}, "examples",
                                    "a character needs this many to get a template of its own"};
// The example nearest all the others (by pixels that differ) is the typical
// one: a misread example seldom is.
inline constexpr Param kCompared{"compared", size_t{12}, "examples",
                                 "for the typical one: outvotes a few misread, stays quick"};
inline constexpr Param kTargetRatio{"target_ratio", 2.0, "support points per sample",
                                    "the page's templates are spaced for this median"};

// A second reading's ink is fitted only when it holds at most
// kSecondPieces times the first reading's pieces: on the measuring and
// tuning pages a second ink holds 0.36 to 1.41 times as many, while a
// blurred page's pixel noise, its faint strokes joined, turns into 9 to 40
// times as many (18,000 to 34,000 pieces against 950 on an A4 page at
// sigma 20), which would be read at many times the first reading's cost
// and then thrown away.
inline constexpr Param kSecondPieces{"second_pieces", 2.0, "times the first reading's pieces",
                                     "a second ink holding more is noise made ink: not fitted"};

// An image of one character gives no line: among the heights its own is
// tried as, an x-height letter with a descender below it this deep (p, g,
// y in text faces reach 0.3 to 0.5 x-heights down).
inline constexpr Param kOneCharDescent{"one_char_descent", 0.4, "x-heights below the baseline",
                                       "a lone character's height tried as a descender letter's"};

// A mirrored page reads as fragments of reversed words: hardly any of its
// characters in listed words (0.19 on the demo page mirrored, 0.21 on a
// rendered tuning page). Of 206 tuning pages (rendered, documents,
// screens) read right, 204 hold 0.73 or more, and the two light-on-dark
// screens none.
inline constexpr Param kMirrorBelow{"mirror_below", 0.3, "share of characters in listed words",
                                    "a page reading worse is also read mirrored"};
inline constexpr Param kLeastMirrorChars{"least_mirror_chars", size_t{40}, "characters",
                                         "a page of fewer (a label, a blank page) is not"};

inline constexpr ParamRow kReadingParams[] = {
    row_of(kConfidentShortest), row_of(kConfidentLength), row_of(kMinExamples),
    row_of(kCompared),          row_of(kTargetRatio),     row_of(kSecondPieces),
    row_of(kOneCharDescent),  row_of(kMirrorBelow),     row_of(kLeastMirrorChars),
};

}  // namespace match
