// The program's own modules: shared objects of this build that hold what
// only some runs need (the PDF reader and writer, with the libraries they
// bring), loaded when a run first asks for them, so that every other run
// starts without them. A module is looked for beside the library or program
// that asks (in readpage/ or lib/readpage/ from there, as installed or as
// built) and then in the build tree it was built in.
#pragma once

#include <string>
#include <string_view>

namespace match {

// The module's entry point `symbol`, a function taking the build's module
// version (kModuleVersion) and giving back what the module offers, or null
// where the module was built from other sources. Throws std::runtime_error
// saying which module could not be loaded, where it was looked for and why,
// for `purpose` (say "to read PDF files").
const void* module_entry(std::string_view module, std::string_view symbol,
                         std::string_view purpose);

// Changes whenever what a module's entry point gives back changes shape.
inline constexpr int kModuleVersion = 1;

}  // namespace match
