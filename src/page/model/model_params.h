// The tuning values of the page as read: how many next candidates a
// character keeps, the least probability a candidate's odds are taken
// from, and when a page's reading holds text at all. kModelParams lists
// them.
#pragma once

#include <cstddef>

#include "state/tuning_param.h"

namespace match {

inline constexpr Param kAlternatives{"alternatives", size_t{4}, "candidates",
                                     "the next candidates a character keeps beside its reading"};
inline constexpr Param kLeastOdds{"least_odds", 1e-4, "probability",
                                  "a candidate's probability below this counts as this"};

// A page holds text when its letters' and digits' mean confidence is at
// least kTextConfidence: the measuring and tuning pages' means are 0.68
// and over (their hardest, blurred serif faces), pure noise's (grey or
// black pixels, dense or sparse) 0.57 and under.
inline constexpr Param kTextConfidence{"text_confidence", 0.6, "mean confidence",
                                       "a page's letters read less surely are noise, not text"};

inline constexpr ParamRow kModelParams[] = {row_of(kAlternatives), row_of(kLeastOdds),
                                            row_of(kTextConfidence)};

}  // namespace match
