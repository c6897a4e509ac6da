/*
 * Compares files by identity where both can be looked up, and otherwise by their resolved paths.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace match {

std::filesystem::path whole_path(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path.lexically_normal();
    // Resolves the part of the path that exists and only normalises the rest, so a file not yet
    // created still gets a comparable path.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool same_existing_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    // Inode numbers are unique only within one device.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool names_one_file(const std::string& a, const std::string& b) {
    return same_existing_file(a, b) || whole_path(a) == whole_path(b);
}

}  // namespace match
