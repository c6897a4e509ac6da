/*
 * Appends JSON strings and numbers to the caller's text, keeping what is already there. A string
 * is consumed one UTF-8 sequence at a time, so valid multi-byte characters pass unchanged while
 * quotes, backslashes and control characters are escaped.
 */
#include "driver/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "state/escapes.h"

namespace match {
namespace {

// Length of the valid UTF-8 sequence at the start of s, 0 when invalid.
size_t utf8_sequence(std::string_view s) {
    // Reads the first byte unconditionally, so s must not be empty; the caller's loop ensures
    // that.
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t len = 0;
    unsigned min = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
    } else
        return 0;
    if (s.size() < len) return 0;
    // The mask keeps the lead byte's payload bits. For C3 A9, len is 2, the mask is 1F, and 3
    // shifted by 6 plus 29 hex gives U+00E9.
    unsigned cp = b0 & (0x7Fu >> len);
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates: C0 80 decodes to 0,
    // below the two-byte minimum of 80 hex.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const char c = text[0];
        const size_t len = utf8_sequence(text);
        if (len == 0) {
            out += "\\ufffd";
            // Only one byte is dropped, so a valid character right after a broken sequence is
            // still found.
            text.remove_prefix(1);
            continue;
        }
        if (len > 1) {
            out.append(text.substr(0, len));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (const char* escape = short_escape(c)) {
            out += escape;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
        text.remove_prefix(len);
    }
    out += '"';
}

void append_json_float(std::string& out, float value) {
    if (!std::isfinite(value)) {  // JSON has no such numbers
        out += "null";
        return;
    }
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    // A whole value such as 1 is converted to "1" and becomes "1.0", so it still reads as a float;
    // text with a point or exponent stays as it is.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace match
