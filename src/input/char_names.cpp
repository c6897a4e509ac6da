/*
 * Builds the code point text first and returns it alone for controls and the space; other
 * characters come quoted in UTF-8 with that code in brackets.
 */
#include "input/char_names.h"

#include <cstdio>

namespace match {

std::string describe_char(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return code;
    std::string out(1, '\'');
    out += encode_utf8(c);
    out += "' (";
    out += code;
    out += ')';
    return out;
}

bool is_blank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace match
