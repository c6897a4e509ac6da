// Lines written whole or not at all: the report and the text end with their
// last whole line, whatever stopped the writing (a full disk, the file size
// limit), so that a reader never takes a line cut short for a whole one.
#pragma once

#include <cstdio>
#include <string>

namespace match {

// Writes the line (its end included) to out's file past the stream's buffer,
// which goes first, in as many write calls as it takes. A line that cannot
// be written whole is taken back, the file cut to where it began (not on a
// pipe or terminal). Returns 0, or the errno of the failure.
int write_whole_line(std::FILE* out, const std::string& line);

}  // namespace match
