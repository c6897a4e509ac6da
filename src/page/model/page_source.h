// Where a page of a run comes from: its file, its place in the file and in
// the run; what the outputs name a page by.
#pragma once

#include <string>

namespace match {

struct PageSource {
    std::string file;
    int index = 0;   // page within the file, from 0
    int number = 1;  // page of the run, from 1
};

}  // namespace match
