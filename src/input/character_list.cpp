/*
 * Turns character lists into code points and back. Parsing decodes each line by itself and takes
 * it only if it holds exactly one character that is neither control nor blank; a refusal leaves as
 * std::invalid_argument through the line walker. Writing builds the whole text in memory before
 * any file is touched.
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

// Pads to at least four hex digits: a tab gives U+0009. Eight digits at most, so 16 chars are
// enough.
std::string code_point(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool is_control_or_blank(char32_t c) {
    // Space and the controls below it, DEL, and 0x80 to 0xA0, which ends with the no-break space.
    return c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0);
}

// The one character of a line, or std::invalid_argument saying why not.
char32_t line_character(std::string_view body) {
    std::vector<char32_t> chars;
    try {
        chars = decode_utf8(body);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("malformed UTF-8");
    }
    if (chars.empty()) throw std::invalid_argument("empty line");
    // Counts code points: a letter followed by a combining accent is refused as "2 characters, not
    // 1".
    if (chars.size() > 1)
        throw std::invalid_argument(std::to_string(chars.size()) + " characters, not 1");
    if (is_control_or_blank(chars[0]))
        throw std::invalid_argument("the control or blank character " + code_point(chars[0]));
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
    for_each_numbered_line(text, "no characters",
                           [&](std::string_view line) { out.push_back(line_character(line)); });
    return out;
}

std::optional<std::vector<char32_t>> read_character_list(const std::string& path) {
    return read_parsed_if_present(path, parse_character_list);
}

void write_character_list(const std::string& path, std::span<const char32_t> chars) {
    const std::string text = character_list_text(chars);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    write_file_atomically(path, std::span<const uint8_t>(bytes, text.size()));
}

}  // namespace match
