// Writing an output file whole or not at all: the bytes go to a temporary
// file beside the target, which is renamed over it once complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace match {

// Throws std::runtime_error naming the path and the system's reason.
void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace match
