// When two paths name one file: the same device and inode where both exist,
// and, for a file that is not there yet, the same path made whole (absolute,
// links of the folders resolved). Shared by the programs' and the tools'
// checks that no output is written over an input or another output.
#pragma once

#include <filesystem>
#include <string>

namespace match {

// The path absolute and with every link that exists resolved; as given
// (lexically normal) when that cannot be done.
std::filesystem::path whole_path(const std::filesystem::path& path);

// Both files exist and are one (through links or another name).
bool same_existing_file(const std::string& a, const std::string& b);

// One file, by the two rules above.
bool names_one_file(const std::string& a, const std::string& b);

}  // namespace match
