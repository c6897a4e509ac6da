// What every tool's main shares: the body runs inside one handler that
// turns an exception into a single line "tool: message" on standard error
// (its control characters and malformed UTF-8 shown as escapes, so that a
// file's name cannot steer the terminal) and exit status 1.
#pragma once

#include <cstdio>
#include <exception>

#include "platform/printable_text.h"
#include "platform/standard_descriptors.h"

namespace match {

template <class Body>
int run_tool(const char* tool, Body&& body) {
    open_standard_descriptors();
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, printable_line(e.what()).c_str());
        return 1;
    }
}

}  // namespace match
