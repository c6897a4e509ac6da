/*
 * Stops a run whose outputs would overwrite one of its inputs or each other. The inputs are
 * widened by the files in their folders, then each output is compared with them and with the
 * outputs before it, and the first clash throws. The check has to come before any output is
 * opened, since opening a file for writing can already empty it.
 */
#include "output_clash.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace match {
namespace fs = std::filesystem;
namespace {

// Resolves links in the part of the path that exists and normalises the rest, so out/../a.txt and
// a.txt compare equal even before the file is there. On an error the path is only normalised as
// text.
fs::path whole(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

// Device and inode numbers also match for hard and symbolic links, which a comparison of names
// could miss.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return whole(a) == whole(b);  // one or both not there yet
}

// The inputs with each folder's own files beside it.
std::vector<NamedPath> with_folder_files(std::span<const NamedPath> inputs) {
    std::vector<NamedPath> all;
    for (const NamedPath& in : inputs) {
        if (in.path.empty()) continue;
        all.push_back(in);
        std::error_code ec;
        // Only files directly in the folder are added, not those in its subfolders; the folder
        // itself stays in the list.
        if (!fs::is_directory(in.path, ec)) continue;
        for (const auto& entry : fs::directory_iterator(in.path, ec)) {
            if (entry.is_regular_file(ec)) all.push_back({in.what, entry.path().string()});
        }
    }
    return all;
}

}  // namespace

void refuse_output_clashes(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs) {
    const std::vector<NamedPath> read = with_folder_files(inputs);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty()) continue;
        for (const NamedPath& in : read) {
            if (same_file(out.path, in.path)) {
                throw std::invalid_argument(out.what + " " + out.path + " names the input " +
                                            in.path + " (" + in.what +
                                            "); refusing to overwrite it");
            }
        }
        // Looking only at earlier outputs compares each pair once and no output with itself.
        for (size_t j = 0; j < i; ++j) {
            if (!outputs[j].path.empty() && same_file(out.path, outputs[j].path)) {
                throw std::invalid_argument(outputs[j].what + " " + outputs[j].path + " and " +
                                            out.what + " " + out.path +
                                            " name one file; give each its own");
            }
        }
    }
}

}  // namespace match
