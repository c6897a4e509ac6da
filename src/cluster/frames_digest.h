// A digest of the whole frames file (XXH3, 64 bits), taken by every process
// before the first frame: a copy of the same size with other bytes would
// otherwise be recognised as if it were the first process's file.
#pragma once

#include <cstdint>
#include <optional>

namespace match {

// The digest of the file open on fd, read from its start; none when a read fails.
std::optional<uint64_t> frames_file_digest(int fd);

}  // namespace match
