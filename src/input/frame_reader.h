// Reading the frames file frame by frame with its failures told apart from
// its end: a read error, or a file that has shrunk below the size it had when
// the run began (another process cut it), fails the run with a line naming
// the file; only a real end ends the frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "state/stop.h"

namespace match {

enum class FrameRead { frame, end, failed };

class FrameReader {
  public:
    // file is read from where it stands; its size is taken now.
    FrameReader(std::FILE* file, std::string path);
    // The next frame into image; failed, with failure() set, when the read
    // went wrong.
    FrameRead read(std::span<uint8_t> image);
    // The stop of the read that failed; only after one did.
    const RunStop& failure() const { return *failed_; }

  private:
    std::FILE* file_;
    std::string path_;
    int64_t start_bytes_ = -1;  // -1: no regular file, its size tells nothing
    std::optional<RunStop> failed_;
};

}  // namespace match
