/*
 * Converts between labels and their text form of one UTF-8 character per line. labels_text writes
 * what parse_labels accepts, and read_labels_file adds the file's path to parsing errors.
 */
#include "frames/labels_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "input/char_names.h"

namespace match {

std::string labels_text(std::span<const char32_t> labels) {
    std::string out;
    for (char32_t c : labels) out += encode_utf8(c) + "\n";
    return out;
}

std::vector<char32_t> parse_labels(std::string_view text) {
    std::vector<char32_t> out;
    size_t line = 1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view body = text.substr(0, end);
        const std::vector<char32_t> chars = decode_utf8(body);
        // An empty line counts 0 characters and is refused, and a carriage return counts as a
        // character, so "A\r" is refused with 2.
        if (chars.size() != 1)
            throw std::invalid_argument("labels line " + std::to_string(line) + " holds " +
                                        std::to_string(chars.size()) + " characters, not 1");
        out.push_back(chars[0]);
        // The last line may lack its line feed: "A\nB" ends here and "A\nB\n" ends when the text
        // runs empty, both with two labels.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++line;
    }
    return out;
}

std::vector<char32_t> read_labels_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open labels file " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return parse_labels(text.str());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace match
