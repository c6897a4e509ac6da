// The tuning values of a page's image: the largest page read, how it is
// binarised (Sauvola's k, chosen per page by how its thin strokes hold up;
// the window; the hairlines joined on a second reading) and when its skew
// is undone. kImageParams lists them all.
#pragma once

#include <cstdint>

#include "state/tuning_param.h"

namespace match {

// A page larger than this is not a page of text, and its working images
// would take gigabytes.
inline constexpr Param kMaxPagePixels{"max_page_pixels", int64_t{100'000'000}, "pixels",
                                      "a larger page is refused"};

// Sauvola's k: how far below the window's mean (in units of its spread) a
// pixel must be to count as ink. The default keeps only the darker core of a
// stroke, so serifs a few pixels apart stay apart. On a face with thin
// hairlines, blurred or small, that k breaks the hairlines (an e's bar, the
// thin half of a curve) and letters fall into pieces: a page whose ink makes
// at least kBrokenPieces more pieces at kSauvolaFactor than at kCheckSauvola
// is binarised at kBrokenSauvola instead. (A lower k also joins serifs, so
// the pieces can only fall; the bound lies above what that does.)
inline constexpr Param kSauvolaFactor{"sauvola_factor", 0.55, "Sauvola's k",
                                      "the default: only a stroke's darker core, serifs apart"};
inline constexpr Param kCheckSauvola{"check_sauvola", 0.35, "Sauvola's k",
                                     "the page binarised beside the default to count its pieces"};
inline constexpr Param kBrokenSauvola{"broken_sauvola", 0.25, "Sauvola's k",
                                      "for a page whose hairlines the default breaks"};
inline constexpr Param kBrokenPieces{
    "broken_pieces", 0.115, "share of the check's pieces",
    "this many more pieces at the default k than at the check's: the hairlines broke"};

// The half-width of Sauvola's window: about a hundredth of the page's longer
// side, a few character heights on a page of text at any resolution.
inline constexpr Param kWindowPerSide{
    "window_per_side", 100, "1/n of the longer side",
    "Sauvola's window's half-width: a few letters at any resolution"};
inline constexpr Param kLeastHalfWindow{"least_half_window", 8, "pixels",
                                        "the window's half-width is at least this"};
inline constexpr Param kMostHalfWindow{"most_half_window", 50, "pixels",
                                       "the window's half-width is at most this"};
inline constexpr Param kTinyPageLevel{"tiny_page_level", 128, "grey levels",
                                      "a page too small for the window is cut at mid grey"};

// Hairlines that no k keeps: blurred, the thin strokes of a high-contrast
// face fade to a light grey (a tenth of the paper's brightness below it)
// beside stems that stay dark, so every local threshold cuts them off and a
// letter falls into its stems. They are found as thin dark strokes instead:
// where the page's black top-hat (its grey closing, over kHairlineReach
// pixels square, less the page) is at least kHairlineDepth grey levels, the
// pixel is ink too. The closing also fills narrow gaps between letters, so
// this serves a page that read badly without it, not every page.
inline constexpr Param kHairlineReach{"hairline_reach", 9, "pixels",
                                      "the square of the grey closing that finds thin strokes"};
inline constexpr Param kHairlineDepth{"hairline_depth", 24, "grey levels",
                                      "a thin stroke this much darker than its closing is ink"};

// The skew finder's answers below this confidence, or below this angle, are
// left alone: a page of few lines gives a weak answer, and a turn of less
// than a tenth of a degree moves a long line by a pixel or two.
inline constexpr Param kMinSkewConfidence{"min_skew_confidence", 3.0f, "skew finder's confidence",
                                          "a weaker answer (a page of few lines) is left alone"};
inline constexpr Param kMinSkewDegrees{"min_skew_degrees", 0.1f, "degrees",
                                       "a smaller turn moves a long line by a pixel or two"};

// Light text on dark ground (dark_regions): the page is cut into tiles of
// about a hundredth of its shorter side (a screen's row of text is a few
// tiles high, a bar or a selected row too); a tile whose median grey is
// below kDarkGround is ground that is dark, and a tile lies in a dark
// region when most tiles within kDarkReach of it are (the letters of a
// light page, even a bold heading's strokes, fill less than half of such a
// window).
inline constexpr Param kDarkTilesPerSide{"dark_tiles_per_side", 100, "tiles",
                                         "a page's shorter side holds about this many"};
inline constexpr Param kLeastDarkTile{"least_dark_tile", 3, "pixels",
                                      "a smaller tile is all letter or all ground"};
inline constexpr Param kMostDarkTile{"most_dark_tile", 16, "pixels",
                                     "a larger tile straddles a bar's edge by too much"};
inline constexpr Param kDarkGround{"dark_ground", 128, "grey levels",
                                   "a tile's median below this is dark ground"};
inline constexpr Param kDarkReach{"dark_reach", 2, "tiles",
                                  "the window a tile's region is judged over reaches this far"};
// A dark region is turned over only when it holds light letters: of its
// tiles away from its edge, at least kLetteredShare have their lightest
// kInkShare of pixels kLightLetters above the ground, and kLightOverDark
// times as many as have their darkest that far below (a dimly lit page
// holds dark letters, a dark table beside a photographed sheet noise).
inline constexpr Param kInkShare{"ink_share", 0.05, "share of a tile's pixels",
                                 "a tile's lightest or darkest pixels, as its letters' share"};
inline constexpr Param kLightLetters{"light_letters", 48, "grey levels",
                                     "light letters stand this far above a dark ground"};
inline constexpr Param kLightOverDark{"light_over_dark", 2.0, "ratio",
                                      "tiles of light letters this many times those of dark"};
inline constexpr Param kLetteredShare{"lettered_share", 0.05, "share of a region's tiles",
                                      "a region with fewer tiles of light letters is left"};

// Small text (small_text): letters lower than kSmallLetters (a screen's
// 10 to 16 pixel text; 10 pt print at 150 dpi stands higher) are enlarged
// from their grey levels to about kWantedLetters, where binarisation keeps
// their strokes and counters apart. Pieces lower than kLetterSampleSide are
// specks and marks, not letters.
inline constexpr Param kSmallLetters{"small_letters", 14, "pixels",
                                     "lower letters are enlarged before binarisation"};
inline constexpr Param kLeastSmallLetters{"least_small_letters", 6, "pixels",
                                          "lower pieces are specks or noise, not small letters"};
inline constexpr Param kWantedLetters{"wanted_letters", 20, "pixels",
                                      "small letters are enlarged to about this height"};
inline constexpr Param kMostEnlargement{"most_enlargement", 4, "times",
                                        "a page is enlarged at most this many times each way"};
inline constexpr Param kLetterSampleSide{"letter_sample_side", 3, "pixels",
                                         "a lower piece is a speck, not a letter"};

inline constexpr ParamRow kImageParams[] = {
    row_of(kMaxPagePixels),   row_of(kSauvolaFactor),    row_of(kCheckSauvola),
    row_of(kBrokenSauvola),   row_of(kBrokenPieces),     row_of(kWindowPerSide),
    row_of(kLeastHalfWindow), row_of(kMostHalfWindow),   row_of(kTinyPageLevel),
    row_of(kHairlineReach),   row_of(kHairlineDepth),    row_of(kMinSkewConfidence),
    row_of(kMinSkewDegrees),  row_of(kDarkTilesPerSide), row_of(kLeastDarkTile),
    row_of(kMostDarkTile),    row_of(kDarkGround),       row_of(kDarkReach),
    row_of(kInkShare),        row_of(kLightLetters),     row_of(kLightOverDark),
    row_of(kLetteredShare),   row_of(kSmallLetters),     row_of(kLeastSmallLetters),
    row_of(kWantedLetters),   row_of(kMostEnlargement),  row_of(kLetterSampleSide),
};

}  // namespace match
