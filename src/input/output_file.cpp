/*
 * Writes bytes to a descriptor, to a path by way of a temporary file and a rename, or through an
 * output held for a whole run. HeldOutput opens and locks its path in the constructor, and release
 * closes it. For a regular file, write works on the path and not on the held descriptor, which
 * serves for the lock and for recognising the file at the end.
 */
#include "input/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace match {
namespace {

// The error number comes in as an argument because unlink may change errno. An empty tmp means no
// temporary file was made.
[[noreturn]] void fail(const std::string& path, int err, const std::string& tmp) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
}

mode_t default_mode() {
    // The mask can be read only by setting it, so the old value is put back at once. A mask of 022
    // gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::vector<char> name(path.begin(), path.end());
    // mkstemp overwrites the six X's in place, hence a writable, null-terminated copy of the name.
    for (char ch : std::string(".tmp.XXXXXX")) name.push_back(ch);
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) fail(path, errno, {});
    const std::string tmp = name.data();
    if (!write_all(fd, bytes)) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        fail(path, err, tmp);
    }
    // mkstemp creates the file for its owner alone, so it gets an ordinary new file's mode. close
    // is checked because some file systems report a failed write only then.
    if (::fchmod(fd, default_mode()) != 0 || ::close(fd) != 0) fail(path, errno, tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail(path, errno, tmp);
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and callers build their message from it.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// O_EXCL makes the first open succeed only if this run creates the file, which is what made_
// records. The initialisers rely on the members being declared in the order path_, fd_, made_.
HeldOutput::HeldOutput(std::string path)
    : path_(std::move(path)),
      fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666)),
      made_(fd_ >= 0) {
    // Opened without O_TRUNC, so existing contents survive until write. O_NONBLOCK makes a pipe
    // with no reader fail here instead of hanging.
    if (fd_ < 0 && errno == EEXIST)
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        // A constructor that throws gets no destructor call, so the descriptor is released by
        // hand.
        release();
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(err));
    }
    regular_ = S_ISREG(st.st_mode);
    if (regular_ && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        release();
        throw std::runtime_error(err == EWOULDBLOCK
                                     ? path_ +
                                           " is being written by another run; refusing to "
                                           "write it too"
                                     : "cannot lock " + path_ + ": " + std::strerror(err));
    }
    // Back to blocking, so that write_all waits for a slow reader instead of failing with EAGAIN.
    if (!regular_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

HeldOutput::~HeldOutput() {
    release();
}

void HeldOutput::release() {
    if (fd_ < 0) return;
    // Still the file this run made and left empty: no output of the run.
    struct stat held {
    }, named{};
    // Comparing device and inode spares a file that has since taken this one's place at the path.
    if (made_ && !written_ && ::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

void HeldOutput::write(std::span<const uint8_t> bytes) {
    if (regular_) {
        write_file_atomically(path_, bytes);
    } else if (!write_all(fd_, bytes)) {
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
    }
    // Reached only on success: after a failed write, a file this run made still counts as
    // unwritten.
    written_ = true;
}

}  // namespace match
