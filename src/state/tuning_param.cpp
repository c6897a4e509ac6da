/*
 * Writes a parameter's value as text with std::to_chars, after turning the stored double back into
 * the number type its kind names.
 */
#include "state/tuning_param.h"

#include <array>
#include <charconv>

namespace match {

std::string text_of(const ParamRow& row) {
    std::array<char, 32> text{};
    char* const first = text.data();
    char* const last = text.data() + text.size();
    std::to_chars_result written{};
    switch (row.kind) {
        case ParamKind::whole:
            written = std::to_chars(first, last, static_cast<int64_t>(row.value));
            break;
        case ParamKind::real:
            written = std::to_chars(first, last, row.value);
            break;
        // Narrowed first, so the digits are the float's: 0.1f gives 0.1, its widened double
        // 0.10000000149011612.
        case ParamKind::single:
            written = std::to_chars(first, last, static_cast<float>(row.value));
            break;
    }
    return {first, written.ptr};
}

}  // namespace match
