/*
 * Keeps descriptors 0 to 2 occupied and, once quiet_library_messages has set the flag, points
 * descriptor 2 at /dev/null for the life of a QuietStandardError.
 */
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace match {

void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is fd: 0 to fd - 1 are open.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) close(opened);
    }
}

std::mutex& standard_error_lock() {
    static std::mutex lock;
    return lock;
}

namespace {
std::atomic<bool> quiet_asked{false};
}  // namespace

void quiet_library_messages() {
    quiet_asked = true;
}

QuietStandardError::QuietStandardError() {
    if (!quiet_asked) return;
    held_ = std::unique_lock<std::mutex>(standard_error_lock());
    // Text already buffered must go out before descriptor 2 is swapped, or it would be lost in
    // /dev/null.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    // Flushed before the swap back, so buffered library text stays off the real standard error;
    // held_ releases the lock only after this body.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace match
