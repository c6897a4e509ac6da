/*
 * Hashes a file through one streaming XXH3 state in blocks of 1 MiB, so memory use does not grow
 * with the file.
 */
#include "cluster/frames_digest.h"

#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace match {
namespace {

struct StateFree {
    void operator()(XXH3_state_t* s) const { XXH3_freeState(s); }
};

}  // namespace

std::optional<uint64_t> frames_file_digest(int fd) {
    const std::unique_ptr<XXH3_state_t, StateFree> state(XXH3_createState());
    if (!state || XXH3_64bits_reset(state.get()) == XXH_ERROR) return std::nullopt;
    std::vector<unsigned char> block(size_t{1} << 20);
    for (off_t offset = 0;;) {
        // pread leaves the descriptor's own position alone, so a later sequential read still
        // begins at the file's start.
        const ssize_t n = ::pread(fd, block.data(), block.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        XXH3_64bits_update(state.get(), block.data(), static_cast<size_t>(n));
        offset += n;
    }
    return XXH3_64bits_digest(state.get());
}

}  // namespace match
