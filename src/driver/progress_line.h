// The progress line of long batch runs: on standard error, only when it is a
// terminal, frames done of the file's total, frames per second and the time
// left, redrawn at most ten times a second and cleared at the end. Standard
// output never sees it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace match {

// "frame 120 of 4000, 35.2 frames/s, 1:50 left"; the rate and the time left
// once a frame is done.
std::string progress_text(int64_t done, int64_t total, double seconds);

// Whole frames in the open file, from its size; 0 when it has none or is
// not a regular file.
int64_t frames_in_file(std::FILE* file, int32_t frame_bytes);

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    // Shown when wanted and standard error is a terminal.
    void start(bool wanted, int64_t total_frames);
    void update(int64_t done);  // paced: at most every tenth of a second
    void clear();
    ProgressLine() = default;
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;  // one line on the terminal
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    bool shown_ = false;
    int64_t total_ = 0;
    Clock::time_point started_, drawn_;
    size_t width_ = 0;  // of the line on the terminal
};

}  // namespace match
