/*
 * Checks output paths against the inputs, against each other and against the file system, and
 * throws std::invalid_argument for the first one that cannot stand. The checks only look: they
 * create, open and change no file. Each path travels with a text saying what it is, which the
 * messages put in front of it. Empty paths are passed over throughout.
 */
#include "platform/output_clash.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace match {
namespace fs = std::filesystem;
namespace {

// The inputs with each folder's own files beside it.
std::vector<NamedPath> with_folder_files(std::span<const NamedPath> inputs) {
    std::vector<NamedPath> all;
    for (const NamedPath& in : inputs) {
        if (in.path.empty()) continue;
        all.push_back(in);
        std::error_code ec;
        if (!fs::is_directory(in.path, ec)) continue;
        // One level deep only: files in subfolders are not listed. Each file takes over the
        // folder's `what`, so a message still says which input brought it in.
        for (const auto& entry : fs::directory_iterator(in.path, ec)) {
            if (entry.is_regular_file(ec)) all.push_back({in.what, entry.path().string()});
        }
    }
    return all;
}

// Why the output cannot be written where it is named; empty when it can.
std::string unwritable_because(const std::string& path) {
    std::error_code ec;
    // Follows links, so a link to a folder is refused as well. A missing output is no error here;
    // the folder checks below decide.
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::directory) return "is a folder; name a file";
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.png" has an empty parent, which means the working directory.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const fs::file_status dir = fs::status(folder, ec);
    if (dir.type() == fs::file_type::not_found) return "has no folder " + folder;
    if (dir.type() != fs::file_type::directory) return folder + " is not a folder";
    // A file that is not regular (a pipe, /dev/null) is written in place.
    if (fs::exists(st) && !fs::is_regular_file(st))
        return ::access(path.c_str(), W_OK) == 0
                   ? std::string()
                   : std::string("cannot be written: ") + std::strerror(errno);
    // Adding or replacing an entry needs write and search permission on the folder, so these
    // decide for a missing or regular file.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot be written in " + folder + ": " + std::strerror(errno);
    return {};
}

}  // namespace

// Page 1 keeps the path as given. For page 3, "a.png" becomes "a-3.png" and "a" becomes "a-3.png"
// too. The ending is matched in lower case only, and a path that is just ".png" counts as having
// none.
std::string numbered_png(const std::string& path, int page) {
    if (page == 1) return path;
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return (png ? path.substr(0, path.size() - 4) : path) + "-" + std::to_string(page) + ".png";
}

void refuse_output_clashes(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs) {
    const std::vector<NamedPath> read = with_folder_files(inputs);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty()) continue;
        for (const NamedPath& in : read) {
            if (names_one_file(out.path, in.path)) {
                throw std::invalid_argument(out.what + " " + out.path + " names the input " +
                                            in.path + " (" + in.what +
                                            "); refusing to overwrite it");
            }
        }
        // Looking only at earlier outputs compares each pair once and never a path with itself.
        for (size_t j = 0; j < i; ++j) {
            if (!outputs[j].path.empty() && names_one_file(out.path, outputs[j].path)) {
                throw std::invalid_argument(outputs[j].what + " " + outputs[j].path + " and " +
                                            out.what + " " + out.path +
                                            " name one file; give each its own");
            }
        }
    }
}

void refuse_unwritable_outputs(std::span<const NamedPath> outputs) {
    for (const NamedPath& out : outputs) {
        if (out.path.empty() || out.path == "-") continue;
        // The reason continues the sentence begun by `what` and the path, as in "x is a folder;
        // name a file", so it must start with a fitting verb or clause.
        const std::string why = unwritable_because(out.path);
        if (!why.empty()) throw std::invalid_argument(out.what + " " + out.path + " " + why);
    }
}

}  // namespace match
