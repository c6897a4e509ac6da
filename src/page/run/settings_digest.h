// A digest of everything that makes a page's outputs what they are: the
// program's version, every setting of the reading (templates, model, word
// list, binarisation, layout, passes), the bytes of every file the session
// reads, and the formats written. The thread count and where the files lie
// are left out: they change no byte of an output.
#pragma once

#include <string>

#include "page/run/run_settings.h"

namespace match {

std::string settings_digest(const RunSettings& settings);

}  // namespace match
