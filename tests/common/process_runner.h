// Runs a built program as a process for the end-to-end tests: arguments,
// optional standard input and working folder in; standard output and the
// exit status out.
#pragma once

#include <string>
#include <vector>

namespace match::testing {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
};

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input = {},
                          const std::string& cwd = {});

// A fresh empty folder under the system's temporary folder.
std::string make_temp_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

// The built programs.
std::string program_path(const std::string& name);

// A shell assignment of ASAN_OPTIONS for a process that opens an X11 window:
// the options it had, with LeakSanitizer's exit-time check turned off. That
// check stops every thread to scan them and now and then crashes its own
// tracer while X11's threads are running, failing a run that did nothing
// wrong. Address and undefined-behaviour checks stay on, and every process
// without a window keeps its leak checks. Ignored outside sanitizer builds.
std::string window_process_sanitizer_options();

}  // namespace match::testing
