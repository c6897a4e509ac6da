// The tools' rule for output paths, as the programs have it: no output may
// name an input or another output. "Name" means the same file, through links
// or another spelling of the path, not the same string; a folder given as an
// input stands for the files in it too.
#pragma once

#include <span>
#include <string>

namespace match {

struct NamedPath {
    std::string what;  // how the user gave it: "-o", "--preview", "font", ...
    std::string path;
};

// Throws std::invalid_argument, one line naming both, at the first output
// that names an input or an output before it. Empty paths are skipped.
void refuse_output_clashes(std::span<const NamedPath> inputs, std::span<const NamedPath> outputs);

}  // namespace match
