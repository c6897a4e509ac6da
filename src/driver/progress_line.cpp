/*
 * Formats how far a run has come and redraws that text in place on the terminal.
 * ProgressLine::start() decides once whether anything is shown and sets the moment the rate is
 * measured from. Each redraw records the length of its text, which the next redraw and clear() use
 * to blank out the old line.
 */
#include "driver/progress_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace match {
namespace {

// Rounding comes before the split into fields, so 59.6 seconds reads 1:00 and not 0:60; 3725
// seconds reads 1:02:05.
std::string clock_text(double seconds) {
    const auto s = static_cast<int64_t>(std::llround(seconds));
    char buf[32];
    if (s >= 3600) {
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    }
    return buf;
}

}  // namespace

std::string progress_text(int64_t done, int64_t total, double seconds) {
    std::string text = "frame " + std::to_string(done) + " of " + std::to_string(total);
    // Keeps the rate above zero, since the time left is divided by it.
    if (done <= 0 || seconds <= 0.0) return text;
    const double rate = static_cast<double>(done) / seconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, ", %.1f frames/s", rate);
    text += buf;
    if (total > done) text += ", " + clock_text(static_cast<double>(total - done) / rate) + " left";
    return text;
}

int64_t frames_in_file(std::FILE* file, int32_t frame_bytes) {
    struct stat st {};
    if (file == nullptr || frame_bytes <= 0 || ::fstat(::fileno(file), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return 0;
    // A partial frame at the end is dropped: 1000 bytes in frames of 300 count as 3.
    return static_cast<int64_t>(st.st_size) / frame_bytes;
}

void ProgressLine::start(bool wanted, int64_t total_frames) {
    shown_ = wanted && ::isatty(STDERR_FILENO) == 1;
    total_ = total_frames;
    started_ = Clock::now();
    // Set back a second so that the first update passes the pacing test.
    drawn_ = started_ - std::chrono::seconds(1);
}

void ProgressLine::update(int64_t done) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const std::string text =
        progress_text(done, total_, std::chrono::duration<double>(now - started_).count());
    // Spaces cover the tail of a longer old line: 37 characters over 40 are followed by 3 spaces.
    std::fprintf(stderr, "\r%s%*s", text.c_str(),
                 static_cast<int>(width_ > text.size() ? width_ - text.size() : 0), "");
    std::fflush(stderr);
    width_ = text.size();
}

void ProgressLine::clear() {
    // A width of 0 means nothing is drawn, so a repeated clear, such as the destructor's, prints
    // nothing.
    if (!shown_ || width_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}

}  // namespace match
