/*
 * Looks the path up first, so that absence gives an empty result and a file that cannot be read
 * throws.
 */
#include "input/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace match {

std::optional<std::string> read_text_file_if_present(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (status.type() == std::filesystem::file_type::directory)
        throw std::runtime_error("cannot read " + path + ": it is a directory");
    // Cleared so that an earlier call's error is not reported as the reason here.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path + ": " +
                                 (errno != 0 ? std::strerror(errno) : "cannot open"));
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, and so returns an empty string.
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + path + ": read error");
    return text.str();
}

}  // namespace match
