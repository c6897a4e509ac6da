// A run of the page reader: every page of every file read in order, its
// text written to standard output as soon as it is read (a form feed
// between pages), the other outputs made up page by page and written whole
// at the end. A page that cannot be read is one line on standard error and
// does not end the run. Before anything is read or written, no output may
// name an input or another output.
#pragma once

#include "page/run/run_settings.h"

namespace match {

// The run's exit status: 0 when every page was read, 1 when one was
// refused. Throws std::exception for a failure that ends the run (an
// output that names an input, templates or a word list that cannot be
// read, an output that cannot be written).
int read_pages(const RunSettings& settings);

}  // namespace match
