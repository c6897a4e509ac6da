/*
 * Converts between a vector of characters and a text holding one UTF-8 character per line, and
 * carries that text to and from a file. Reading runs from read_character_list through
 * parse_character_list to line_character, which accepts a line's character or throws the bare
 * reason, without a line number. Writing checks nothing, so a list can be read back only if the
 * caller passes characters that line_character accepts.
 */
#include "input/character_list.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "input/output_file.h"
#include "input/text_file.h"
#include "input/utf8.h"

namespace match {
namespace {

std::string code_point(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The upper range includes U+00A0, the no-break space, which looks blank: U+00A0 is refused and
// U+00A1 passes.
bool is_control_or_blank(char32_t c) {
    return c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0);
}

// Characters that show nothing or steer the text around them: the marks
// and embeddings of direction, the joiners and zero-width spaces, the
// byte order mark.
bool is_invisible(char32_t c) {
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF ||
           c == 0x00AD;
}

bool is_separator(char32_t c) {
    return c == 0x2028 || c == 0x2029;
}

// The blocks of combining marks, which belong to the character before them
// and are no character of their own.
bool is_combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x0591 && c <= 0x05BD) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE20 && c <= 0xFE2F);
}

// The one character of a line, or std::invalid_argument saying why not.
char32_t line_character(std::string_view body) {
    std::vector<char32_t> chars;
    try {
        chars = decode_utf8(body);
    } catch (const std::invalid_argument&) {
        // Replaces the decoder's own message with one fixed reason.
        throw std::invalid_argument("malformed UTF-8");
    }
    // This check must stay ahead of the tests below, which all read chars[0].
    if (chars.empty()) throw std::invalid_argument("empty line");
    // A letter followed by a combining mark counts as two characters and is refused here, so
    // is_combining below only meets a mark that stands alone.
    if (chars.size() > 1)
        throw std::invalid_argument(std::to_string(chars.size()) + " characters, not 1");
    if (is_control_or_blank(chars[0]))
        throw std::invalid_argument("the control or blank character " + code_point(chars[0]));
    if (is_invisible(chars[0]))
        throw std::invalid_argument("the invisible or direction character " + code_point(chars[0]));
    if (is_separator(chars[0]))
        throw std::invalid_argument("the line or paragraph separator " + code_point(chars[0]));
    if (is_combining(chars[0]))
        throw std::invalid_argument("the combining mark " + code_point(chars[0]) +
                                    " alone, with no character to combine with");
    return chars[0];
}

}  // namespace

std::string character_list_path(const std::string& support_path) {
    return support_path + ".chars";
}

std::string character_list_text(std::span<const char32_t> chars) {
    std::string out;
    for (char32_t c : chars) out += encode_utf8(c) + "\n";
    return out;
}

std::vector<char32_t> parse_character_list(std::string_view text) {
    std::vector<char32_t> out;
    // Lines are appended as they come, without sorting or merging, because a line's position ties
    // it to its template record.
    for_each_numbered_line(text, "no characters",
                           [&](std::string_view line) { out.push_back(line_character(line)); });
    return out;
}

std::optional<std::vector<char32_t>> read_character_list(const std::string& path) {
    return read_parsed_if_present(path, parse_character_list, kMaxCharacterListBytes);
}

void write_character_list(const std::string& path, std::span<const char32_t> chars) {
    const std::string text = character_list_text(chars);
    // The bytes are a view into text, which therefore has to stay alive until the write returns.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    write_file_atomically(path, std::span<const uint8_t>(bytes, text.size()));
}

}  // namespace match
