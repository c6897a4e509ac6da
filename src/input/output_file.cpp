/*
 * Writes to a uniquely named temporary file, gives it ordinary permissions, closes it and only
 * then renames it over the target, so a reader of the path meets the old content or the complete
 * new one.
 */
#include "input/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace match {
namespace {

// err is passed in by value because unlink may change errno before the message is built.
[[noreturn]] void fail(const std::string& path, int err, const std::string& tmp) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
}

mode_t default_mode() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::vector<char> name(path.begin(), path.end());
    for (char ch : std::string(".tmp.XXXXXX")) name.push_back(ch);
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) fail(path, errno, {});
    const std::string tmp = name.data();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            fail(path, err, tmp);
        }
        done += static_cast<size_t>(n);
    }
    if (::fchmod(fd, default_mode()) != 0 || ::close(fd) != 0) fail(path, errno, tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail(path, errno, tmp);
}

}  // namespace match
