/*
 * Sorts each incomplete read into error, shrunken file or true end. The size taken at construction
 * is the yardstick for shrinking, and the first failure is kept, so every later read reports it
 * again without touching the file.
 */
#include "input/frame_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "input/frame_file.h"
#include "state/messages.h"

namespace match {
namespace {

int64_t regular_file_bytes(std::FILE* file) {
    struct stat st {};
    if (file == nullptr || ::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace

FrameReader::FrameReader(std::FILE* file, std::string path)
    : file_(file), path_(std::move(path)), start_bytes_(regular_file_bytes(file)) {}

FrameRead FrameReader::read(std::span<uint8_t> image) {
    if (failed_) return FrameRead::failed;
    // Cleared so that a failure's message cannot carry an error left by an earlier call.
    errno = 0;
    if (read_img(file_, image)) return FrameRead::frame;
    if (std::ferror(file_) != 0) {
        failed_ = match::failure(msg::cannot_read_frames(path_, std::strerror(errno)));
        return FrameRead::failed;
    }
    const int64_t now = regular_file_bytes(file_);
    // A cut file looks like a normal end to fread; only the sizes tell them apart. A -1 on either
    // side skips the test.
    if (start_bytes_ >= 0 && now >= 0 && now < start_bytes_) {
        failed_ = match::failure(msg::frames_shrank(path_, start_bytes_, now));
        return FrameRead::failed;
    }
    return FrameRead::end;
}

}  // namespace match
