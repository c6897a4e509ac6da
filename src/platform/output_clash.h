// The rule for output paths of the tools and the page reader, as the
// programs have it: no output may name an input or another output. "Name"
// means the same file (platform/file_identity.h), through links or another
// spelling of the path, not the same string; a folder given as an input
// stands for the files in it too; an output written once per page is
// checked by each of its numbered names.
#pragma once

#include <span>
#include <string>

namespace match {

struct NamedPath {
    std::string what;  // how the user gave it: "-o", "--preview", "font", ...
    std::string path;
};

// An output written once per page: PATH for the first page, PATH less its
// .png and -N.png for page N (the page reader's debug images).
std::string numbered_png(const std::string& path, int page);

// Throws std::invalid_argument, one line naming both, at the first output
// that names an input or an output before it. Empty paths are skipped.
void refuse_output_clashes(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs);

// Throws std::invalid_argument, one line naming the option and the path, at
// the first output that cannot be written where it is named: a folder, a
// path whose folder is missing or is not a folder, a folder the process may
// not write in (an output is written beside itself and renamed). Empty
// paths and "-" (standard output) are skipped.
void refuse_unwritable_outputs(std::span<const NamedPath> outputs);

}  // namespace match
