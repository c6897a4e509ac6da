// Descriptors 0, 1 and 2 kept taken: a process started with one of them
// closed would otherwise open its next file there, and then read the support
// file as the keyboard or print its messages into the report.
#pragma once

namespace match {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call
// first thing in main, before any file is opened.
void open_standard_descriptors();

}  // namespace match
