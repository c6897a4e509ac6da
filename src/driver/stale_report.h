// A run that ends before its report is opened (refused at start-up) writes
// no report; an older run's report left at the path would then read as this
// run's, ended "normal". Such a file is emptied, so the path holds no report
// that claims success. The same holds for the --text file: an older run's
// text would read as what this run read.
#pragma once

#include <vector>

#include "driver/options.h"

namespace match {

// Empties the file at options.report when it is a regular file that names
// no input (args[1], args[3], the files beside them, the --ranker model),
// no other output nor one of the screen's pages, and no other run holds.
// Does nothing for "-" or a path with no file.
void empty_stale_report(const Options& options, const std::vector<const char*>& args, bool pages);

// The same for options.text (a text file is not locked).
void empty_stale_text(const Options& options, const std::vector<const char*>& args, bool pages);

}  // namespace match
