// What every tool's main shares: the body runs inside one handler that
// turns an exception into a single line "tool: message" on standard error
// and exit status 1.
#pragma once

#include <cstdio>
#include <exception>

#include "platform/standard_descriptors.h"

namespace match {

template <class Body>
int run_tool(const char* tool, Body&& body) {
    open_standard_descriptors();
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

}  // namespace match
