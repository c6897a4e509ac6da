// The tuning values of the page as read: how many next candidates a
// character keeps, and the least probability a candidate's odds are taken
// from. kModelParams lists them.
#pragma once

#include <cstddef>

#include "state/tuning_param.h"

namespace match {

inline constexpr Param kAlternatives{"alternatives", size_t{4}, "candidates",
                                     "the next candidates a character keeps beside its reading"};
inline constexpr Param kLeastOdds{"least_odds", 1e-4, "probability",
                                  "a candidate's probability below this counts as this"};

inline constexpr ParamRow kModelParams[] = {row_of(kAlternatives), row_of(kLeastOdds)};

}  // namespace match
