// The tuning values of the marks: the sizes and places against the line
// that tell punctuation (. , : ; ' " - ! ? = and the tall marks ( ) / |)
// by its shape, and an i's dot that ran into the letter before it. Sizes
// are in the line's x-heights unless a unit says otherwise. kMarksParams
// lists them all.
#pragma once

#include "state/tuning_param.h"

namespace match {

// --- a dot: a full stop, and the dots of : ; ! ? ---

inline constexpr Param kDotMaxSize{"dot_max_size", 0.38, "x-heights",
                                   "a full stop is at most this high and wide"};
inline constexpr Param kDotMaxAspect{"dot_max_aspect", 1.7, "times its other side",
                                     "a dot is no longer either way than this"};
// A mark on the baseline (a full stop, the lower dot of : ! ?).
inline constexpr Param kBaseMarkRise{"base_mark_rise", 0.15, "x-heights",
                                     "a mark on the baseline: its bottom at most this above it"};
inline constexpr Param kBaseMarkTop{"base_mark_top", 0.45, "x-heights",
                                    "a mark on the baseline: its top lower than this over it"};

// --- a comma (or the tail of a semicolon) ---

inline constexpr Param kCommaHeight{"comma_height", 0.75, "x-heights",
                                    "a comma is at most this high"};
inline constexpr Param kCommaWidth{"comma_width", 0.45, "x-heights",
                                   "a comma is at most this wide"};
inline constexpr Param kCommaTop{"comma_top", 0.5, "x-heights",
                                 "a comma's top is lower than this over the baseline"};
inline constexpr Param kCommaDescent{"comma_descent", 0.12, "x-heights",
                                     "a comma's tail reaches further below the baseline"};

// --- a single quote, high up ---

inline constexpr Param kHighMarkClear{"high_mark_clear", 0.5, "x-heights",
                                      "a quote's bottom is more than this over the baseline"};
inline constexpr Param kHighMarkTop{"high_mark_top", 0.75, "cap heights",
                                    "a quote's top is higher than this"};
inline constexpr Param kQuoteHeight{"quote_height", 0.6, "x-heights",
                                    "a quote is at most this high"};
inline constexpr Param kQuoteWidth{"quote_width", 0.35, "x-heights",
                                   "a quote is at most this wide"};
// Two single quotes side by side are one double quote.
inline constexpr Param kQuotePairGap{"quote_pair_gap", 0.35, "x-heights",
                                     "two single quotes nearer than this are a double one"};

// --- a hyphen ---

inline constexpr Param kHyphenAspect{"hyphen_aspect", 1.3, "times its height",
                                     "a hyphen is at least this wide"};
inline constexpr Param kHyphenThickness{"hyphen_thickness", 0.3, "x-heights",
                                        "a hyphen is at most this high"};
inline constexpr Param kHyphenLow{"hyphen_low", 0.15, "x-heights",
                                  "a hyphen's middle is higher than this over the baseline"};
inline constexpr Param kHyphenHigh{"hyphen_high", 0.85, "x-heights",
                                   "a hyphen's middle is lower than this over the baseline"};
inline constexpr Param kHyphenLength{"hyphen_length", 1.3, "x-heights",
                                     "a hyphen is at most this wide"};

// --- the tall thin marks ( ) / |, told by where the ink of their top,
// middle and bottom thirds lies across their width ---

inline constexpr Param kTallMarkTop{"tall_mark_top", 0.85, "cap heights",
                                    "a tall mark's top is higher than this"};
inline constexpr Param kTallMarkDescent{"tall_mark_descent", 0.12, "x-heights",
                                        "a tall mark's bottom reaches further below the baseline"};
inline constexpr Param kTallMarkWidth{"tall_mark_width", 0.6, "x-heights",
                                      "a tall mark is at most this wide"};
inline constexpr Param kBarWidth{"bar_width", 0.2, "x-heights", "a tall mark this narrow is |"};
inline constexpr Param kSlashDrift{"slash_drift", 0.3, "share of its width",
                                   "a / leans: its top's ink this much right of its bottom's"};
inline constexpr Param kBracketDrift{"bracket_drift", 0.15, "share of its width",
                                     "a ( or ) bows: its middle's ink this much past both ends'"};

// --- marks of two pieces: = : ; ! ? ---

inline constexpr Param kBarAspect{"bar_aspect", 1.5, "times its height",
                                  "each bar of = is at least this wide"};
inline constexpr Param kBarThickness{"bar_thickness", 0.3, "x-heights",
                                     "the upper bar of = is at most this high"};
inline constexpr Param kColonTop{"colon_top", 1.15, "x-heights",
                                 "the upper dot of : and ; is lower than this over the baseline"};
inline constexpr Param kStrokeHeight{"stroke_height", 0.5, "cap heights",
                                     "the upper piece of ! and ? is at least this high"};
inline constexpr Param kStrokeWidth{"stroke_width", 0.3, "x-heights",
                                    "an upper piece at most this wide is !'s; a wider one ?'s"};

// --- an i's dot run into the letter before it (hook_dots) ---

inline constexpr Param kHookDotNats{"hook_dot_nats", 1.0, "nats",
                                    "i offered for a stem under an f's hook costs this more"};
inline constexpr Param kStemWidth{"stem_width", 0.6, "x-heights",
                                  "a stem with serifs at its foot is at most this wide"};
inline constexpr Param kStemHeight{"stem_height", 1.2, "x-heights",
                                   "a stem under a hook is no higher than this over the baseline"};

inline constexpr ParamRow kMarksParams[] = {
    row_of(kDotMaxSize),   row_of(kDotMaxAspect),    row_of(kBaseMarkRise),
    row_of(kBaseMarkTop),  row_of(kCommaHeight),     row_of(kCommaWidth),
    row_of(kCommaTop),     row_of(kCommaDescent),    row_of(kHighMarkClear),
    row_of(kHighMarkTop),  row_of(kQuoteHeight),     row_of(kQuoteWidth),
    row_of(kQuotePairGap), row_of(kHyphenAspect),    row_of(kHyphenThickness),
    row_of(kHyphenLow),    row_of(kHyphenHigh),      row_of(kHyphenLength),
    row_of(kTallMarkTop),  row_of(kTallMarkDescent), row_of(kTallMarkWidth),
    row_of(kBarWidth),     row_of(kSlashDrift),      row_of(kBracketDrift),
    row_of(kBarAspect),    row_of(kBarThickness),    row_of(kColonTop),
    row_of(kStrokeHeight), row_of(kStrokeWidth),     row_of(kHookDotNats),
    row_of(kStemWidth),    row_of(kStemHeight),
};

}  // namespace match
