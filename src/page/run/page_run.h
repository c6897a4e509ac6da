// A run of the page reader: every page of every file read in order, its
// text written to standard output as soon as it is read (a form feed
// between pages; a page that cannot be read keeps its place as an empty
// part), the other outputs made up page by page and written whole at the
// end. A page that cannot be read is one line on standard error and does
// not end the run. Before anything is read or written, no output may name a
// file the run reads (a page, a list, the templates, their character list
// and model, the word list) or another output, every output must be
// writable where it is named, and each output file is locked for the run: a
// second run given one of them is refused. A table output or the PDF given
// as "-" goes to standard output, and the text is then not written there.
// A stop signal writes the outputs of the pages finished and ends the
// process with 128 + the signal's number (run_stop.h).
#pragma once

#include "page/run/run_settings.h"

namespace match {

// The run's exit status: 0 when every page was read and every output
// written, 1 when a page was refused or an output (standard output among
// them) could not be written. Throws std::exception for a failure that
// ends the run before its outputs are written (an output that names an
// input, templates or a word list that cannot be read): nothing is written
// then. For the program's one run: it holds back the stop signals for the
// rest of the process.
int read_pages(const RunSettings& settings);

}  // namespace match
