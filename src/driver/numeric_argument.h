// The positional numbers are read as atol reads them: leading blanks, an
// optional sign, digits up to the first non-digit, 0 when there are none.
// Ours saturates instead of overflowing, so a huge value is judged as huge.
#pragma once

#include <cstdint>

namespace match {

int64_t atol_value(const char* text);

}  // namespace match
