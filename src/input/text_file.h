// Small text files that may be absent, such as the lists kept beside a
// support or frames file: reading one whole, and taking its text line by
// line with each line's number in what a line is refused for.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace match {

// The whole of a file that holds at most `limit` bytes. Throws
// std::runtime_error, one line naming it as "WHAT PATH", when it holds more
// (its size and the limit; a pipe or a device is refused once it has given
// more than the limit, never read to its end), or "cannot open WHAT PATH"
// when it cannot be opened, "cannot read WHAT PATH: reason" when a read
// fails.
std::string read_file_within(const std::string& path, size_t limit, const std::string& what);

// The most bytes a list kept beside a support or frames file is read to.
inline constexpr size_t kMaxListBytes = size_t{64} << 20;

// Throws std::runtime_error "cannot read PATH: reason" when the file exists
// but cannot be read (a folder, no permission, a read error), and
// "PATH: N bytes, more than the limit of M" past `limit`.
std::optional<std::string> read_text_file_if_present(const std::string& path,
                                                     size_t limit = kMaxListBytes);

// parse(text) of the file at path, none when it is absent; a
// std::invalid_argument of parse comes out as std::runtime_error "PATH what".
template <class Parse>
auto read_parsed_if_present(const std::string& path, Parse&& parse, size_t limit = kMaxListBytes)
    -> std::optional<decltype(parse(std::string_view{}))> {
    const std::optional<std::string> text = read_text_file_if_present(path, limit);
    if (!text) return std::nullopt;
    try {
        return parse(*text);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(path + " " + e.what());
    }
}

// Calls take(line) for every line of text, the line feeds cut off (the last
// line's may be missing); a std::invalid_argument it throws comes out as
// "line N: what". Text without a line throws "line 1: " + empty.
template <class Take>
void for_each_numbered_line(std::string_view text, const char* empty, Take&& take) {
    if (text.empty()) throw std::invalid_argument(std::string("line 1: ") + empty);
    for (size_t line = 1; !text.empty(); ++line) {
        const size_t end = text.find('\n');
        try {
            take(text.substr(0, end));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("line " + std::to_string(line) + ": " + e.what());
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

}  // namespace match
