// How a run ends early: the message it prints, its status and how the
// report names the end. Thrown or returned from where the end is found, at
// any layer; the driver turns it into the exit.
#pragma once

#include <string>
#include <utility>

namespace match {

enum class RunEnd { normal, escape, abort, error };

struct RunStop {
    int status = 255;
    RunEnd end = RunEnd::error;
    std::string message;  // printed on standard output, line end included
};

inline RunStop failure(std::string message) {
    return {255, RunEnd::error, std::move(message)};
}

}  // namespace match
