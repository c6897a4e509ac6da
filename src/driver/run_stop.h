// How a run ends early: the message it prints, its status and how the
// report names the end. Thrown from where the end is found, caught by the
// driver, which then closes everything in one place.
#pragma once

#include <string>

#include "driver/run_report.h"

namespace match {

struct RunStop {
    int status = 255;
    RunEnd end = RunEnd::error;
    std::string message;  // printed on standard output, line end included
};

inline RunStop failure(std::string message) {
    return {255, RunEnd::error, std::move(message)};
}

}  // namespace match
