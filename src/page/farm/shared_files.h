// The files every process of a cluster run must read alike: each page's
// file and every file of the reading session (templates, their character
// list and model, the word list), each by its size and its digest (the
// frame cluster's, cluster/frames_digest.h). The first process takes them
// before it deals a page; every other one takes its own and compares, so
// that a process reading other bytes ends the run before any output, with
// a message naming its host and the file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "image/image_input.h"
#include "page/farm/page_wire.h"
#include "page/session/session_settings.h"

namespace match {

// The files as this process finds them: the pages' files (one each,
// standard input left out), then the session's.
std::vector<SharedFile> shared_files(std::span<const ImageInput> inputs,
                                     const SessionSettings& session);

// Why this process (here) cannot take part: a file that differs from the
// first process's (origin) or cannot be read here though it can there, or
// a session that reads other files. Empty when every file is the same.
std::string shared_files_problem(std::span<const SharedFile> theirs,
                                 std::span<const ImageInput> inputs, const SessionSettings& session,
                                 const std::string& origin, const std::string& here);

}  // namespace match
