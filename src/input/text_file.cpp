/*
 * Reads whole files into memory under a byte limit, in one version that insists on the file and
 * one that returns none when it is absent. Both compare a regular file's size with the limit
 * before reading, then count again chunk by chunk, which covers pipes, devices and files that grow
 * meanwhile. Failures leave as std::runtime_error with the path in the message.
 */
#include "input/text_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace match {

namespace {

// named: the file as a message names it; size: its size, none for a
// stream read past the limit.
std::string over_limit(const std::string& named, std::optional<uint64_t> size, size_t limit) {
    if (!size) return named + ": more bytes than the limit of " + std::to_string(limit);
    return named + ": " + std::to_string(*size) + " bytes, more than the limit of " +
           std::to_string(limit);
}

}  // namespace

std::string read_file_within(const std::string& path, size_t limit, const std::string& what) {
    const std::string named = what.empty() ? path : what + " " + path;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    if (!file) throw std::runtime_error("cannot open " + named);
    struct stat st {};
    // Asks the open descriptor, so the size belongs to the very file being read. Other kinds of
    // file report no usable length and are left to the loop.
    if (::fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode) &&
        uint64_t(st.st_size) > limit)
        throw std::runtime_error(over_limit(named, uint64_t(st.st_size), limit));
    std::string text;
    char chunk[1 << 16];
    for (size_t n = std::fread(chunk, 1, sizeof chunk, file.get()); n > 0;
         n = std::fread(chunk, 1, sizeof chunk, file.get())) {
        // Tested before appending, so text never holds more than limit bytes.
        if (text.size() + n > limit)
            throw std::runtime_error(over_limit(named, std::nullopt, limit));
        text.append(chunk, n);
    }
    // fread returns 0 both at the end and on an error; only ferror tells a complete text from a
    // broken one.
    if (std::ferror(file.get()) != 0)
        throw std::runtime_error("cannot read " + named + ": " + std::strerror(errno));
    return text;
}

std::optional<std::string> read_text_file_if_present(const std::string& path, size_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Only a definite not_found counts as absent. Other status failures, such as a denied folder,
    // go on to the open, which reports them.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (status.type() == std::filesystem::file_type::directory)
        throw std::runtime_error("cannot read " + path + ": it is a directory");
    std::error_code size_error;
    if (status.type() == std::filesystem::file_type::regular) {
        const uintmax_t size = std::filesystem::file_size(path, size_error);
        if (!size_error && size > limit) throw std::runtime_error(over_limit(path, size, limit));
    }
    // Cleared so that an error left by an earlier call is not reported as the reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path + ": " +
                                 (errno != 0 ? std::strerror(errno) : "cannot open"));
    std::string text;
    char chunk[1 << 16];
    // A short last chunk fails the read but still has a gcount: 70000 bytes arrive as 65536 and
    // then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto n = static_cast<size_t>(in.gcount());
        if (text.size() + n > limit)
            throw std::runtime_error(over_limit(path, std::nullopt, limit));
        text.append(chunk, n);
    }
    if (in.bad()) throw std::runtime_error("cannot read " + path + ": read error");
    return text;
}

}  // namespace match
