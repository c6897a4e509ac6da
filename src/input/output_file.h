// Writing an output file whole or not at all: the bytes go to a temporary
// file beside the target, which is renamed over it once complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace match {

// Throws std::runtime_error naming the path and the system's reason. The
// temporary file is taken away on every failure.
void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes);

// An output held from the start of a run to its end: opened and locked
// (flock) when the run starts, so that a second run given the same file is
// refused before it reads anything, and written whole when it ends: a
// regular file through write_file_atomically, anything else (a pipe,
// /dev/null) in place. A file the run made at its start and never wrote is
// taken away again when the holder goes.
class HeldOutput {
  public:
    // Throws std::runtime_error, one line naming the path: held by another
    // run, or not to be opened (the system's reason).
    explicit HeldOutput(std::string path);
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    const std::string& path() const { return path_; }
    // Throws std::runtime_error naming the path and the system's reason.
    void write(std::span<const uint8_t> bytes);

  private:
    void release();

    std::string path_;
    int fd_ = -1;
    bool made_ = false, regular_ = false, written_ = false;
};

// Every byte to the descriptor (a pipe or a terminal takes them in parts);
// false with errno set when one cannot be written.
bool write_all(int fd, std::span<const uint8_t> bytes);

}  // namespace match
