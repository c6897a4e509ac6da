/*
 * Small stateless helpers that turn boxes, numbers, words and candidates into the strings the page
 * writers join together.
 */
#include "page/outputs/markup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "input/utf8.h"

namespace match {

// Columns 10 to 19 are written as 10 and 20.
std::string bbox(const Box& b) {
    return std::to_string(b.left) + " " + std::to_string(b.top) + " " +
           std::to_string(b.right + 1) + " " + std::to_string(b.bottom + 1);
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    // Going byte by byte is enough for UTF-8: the bytes of a longer sequence are all 0x80 or above
    // and fall through to the default unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                // The numeric form, since HTML 4 does not define &apos;.
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string word_text(const ReadWord& w) {
    std::string s;
    for (const ReadChar& c : w.chars) s += encode_utf8(c.ch);
    return s;
}

std::string alternatives_text(const ReadChar& c) {
    std::string s;
    for (char32_t a : c.alternatives) s += encode_utf8(a);
    return s;
}

int word_confidence(const ReadWord& w) {
    // Characters at 0.98 and 0.914 give 91; a word without characters gives 100.
    double least = 1.0;
    for (const ReadChar& c : w.chars) least = std::min(least, double{c.confidence});
    return static_cast<int>(std::lround(100.0 * least));
}

std::string fixed(double v, int digits) {
    char text[48];
    // The size bounds the write, so at most 47 characters are kept.
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace match
