/*
 * Reads a decimal number from the start of a string, in one pass and without overflow.
 */
#include "driver/numeric_argument.h"

#include <cctype>
#include <limits>

namespace match {

int64_t atol_value(const char* text) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)) != 0) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
        const int digit = *p - '0';
        // Tests before multiplying; once at kMax the value stays there, and its negation still
        // fits.
        value = (value > (kMax - digit) / 10) ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace match
