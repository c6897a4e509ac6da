// Where the bundled data (template sets, their models) is found: the folder
// a setting names; else, for an installed program or library, the share
// folder of its installation (share/readpage beside bin/ or lib/); else the
// source tree's data/ that the build was made from.
#pragma once

#include <string>
#include <vector>

namespace match {

// The default template set's file, by which a data folder is known.
inline constexpr const char* kBundledMark = "page.support";

// named when it is not empty; else the first candidate that holds
// kBundledMark; else the last candidate.
std::string bundled_data_dir(const std::string& named, const std::vector<std::string>& candidates);

// The folder of the running program's file; empty when it cannot be told.
std::string program_folder();
// The folder of the shared library (or program) that holds `symbol`.
std::string library_folder(const void* symbol);

}  // namespace match
