/*
 * Converts between UTF-8 bytes and code points. Decoding takes a sequence's length from its lead
 * byte, gathers six bits from each following byte and checks the result; the first error throws,
 * so no partial list comes back. Encoding chooses the length from the code point's size.
 */
#include "input/utf8.h"

#include <stdexcept>

namespace match {
namespace {

[[noreturn]] void malformed(size_t at) {
    throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(at));
}

}  // namespace

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (len == 0 || i + len > text.size()) malformed(i);
        // The mask keeps the lead's payload bits, 0x0F for three bytes: E2 82 AC builds up 0x2,
        // 0x82, 0x20AC.
        char32_t c = len == 1 ? lead : lead & (0x7Fu >> len);
        for (size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont >> 6) != 2) malformed(i + k);
            c = (c << 6) | (cont & 0x3Fu);
        }
        // Smallest code point that needs each length: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) malformed(i);
        out.push_back(c);
        i += len;
    }
    return out;
}

std::string encode_utf8(char32_t c) {
    std::string s;
    // 0xE9 takes two bytes: 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace match
