// Descriptors 0, 1 and 2 kept taken: a process started with one of them
// closed would otherwise open its next file there, and then read the support
// file as the keyboard or print its messages into the report.
#pragma once

#include <mutex>

namespace match {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call
// first thing in main, before any file is opened.
void open_standard_descriptors();

// The lock a program's messages to standard error are printed under, so
// that none is lost while a library's own printing is kept off it.
std::mutex& standard_error_lock();

// Once a program asks for it (a library inside another program never
// does): while a QuietStandardError lives, standard error goes to /dev/null
// (under the lock), so that a library that prints its own lines beside the
// error it returns (libpng, libjpeg) prints them nowhere, and the
// program's one line says it all.
void quiet_library_messages();

class QuietStandardError {
  public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    std::unique_lock<std::mutex> held_;
    int saved_ = -1;
};

}  // namespace match
