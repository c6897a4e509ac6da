/*
 * Decodes text one UTF-8 sequence at a time and decides for each whether to copy it or write its
 * bytes as escapes. sequence_at validates and measures a sequence, is_control judges its code
 * point, and printable_text moves on by the length found. printable_line is the same pass after
 * trailing newlines are cut.
 */
#include "platform/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace match {
namespace {

void append_escape(std::string& out, unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(byte));
    out += text;
}

// The length of the well-formed UTF-8 sequence at text[at] (1 to 4), 0 when
// the bytes there are not one; the code point in cp.
size_t sequence_at(std::string_view text, size_t at, char32_t& cp) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    size_t n = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; this also keeps b(i) inside
    // the text.
    if (at + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // least turns away overlong forms: E0 82 85 decodes to 0x85, below 0x800, so it gives 0.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool is_control(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

}  // namespace

std::string printable_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const size_t n = sequence_at(text, at, cp);
        if (n == 0 || is_control(cp)) {
            // A C1 control is two bytes: each is shown.
            const size_t bytes = n == 0 ? 1 : n;
            for (size_t i = 0; i < bytes; ++i)
                append_escape(out, static_cast<unsigned char>(text[at + i]));
            // Past a malformed sequence only one byte is skipped, so E2 41 gives \xe2 and then a
            // plain A.
            at += bytes;
            continue;
        }
        if (cp == '\\' && at + 1 < text.size() && text[at + 1] == 'x') {
            out += "\\\\";
        } else {
            out.append(text.substr(at, n));
        }
        at += n;
    }
    return out;
}

// All newlines at the end go, so "a\n\n" gives "a".
std::string printable_line(std::string_view message) {
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    return printable_text(message);
}

}  // namespace match
