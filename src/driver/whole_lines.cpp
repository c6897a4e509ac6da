/*
 * Writes a line straight to the descriptor, carrying on after short writes and cutting a seekable
 * file back on failure.
 */
#include "driver/whole_lines.h"

#include <unistd.h>

#include <cerrno>

namespace match {

int write_whole_line(std::FILE* out, const std::string& line) {
    int failure = std::fflush(out) == 0 ? 0 : errno;  // whatever the stream holds goes first
    const int fd = fileno(out);
    const off_t line_start = ::lseek(fd, 0, SEEK_CUR);  // -1 on a pipe or terminal
    for (size_t done = 0; failure == 0 && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        // Nothing was written, so done stands and the same rest is tried again.
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as EIO, or the loop could spin for ever.
        if (n <= 0)
            failure = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (failure != 0 && line_start >= 0) static_cast<void>(::ftruncate(fd, line_start));
    return failure;
}

}  // namespace match
