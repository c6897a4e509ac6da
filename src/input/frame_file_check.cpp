/*
 * Looks for signs of a wrong frames file by positioned reads that leave the descriptor's offset
 * alone. The first bytes are matched against image signatures, and a match ends the check with
 * that single warning. Otherwise the size is tested for a remainder and the leading frames for ink
 * that touches opposite edges, and both warnings may be given together. A read that fails only
 * withholds a warning; it never becomes an error.
 */
#include "input/frame_file_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "input/frame_file.h"

namespace match {
namespace {

constexpr int64_t kCheckedBytes = int64_t{1} << 20;

// The size test comes first, so a head shorter than the signature is no match and is not read past
// its end.
bool starts_with(std::span<const uint8_t> head, std::string_view sign) {
    return head.size() >= sign.size() &&
           std::equal(sign.begin(), sign.end(), head.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

bool whitespace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Fills out completely or returns false. An empty span succeeds without a read, which is what an
// empty file's head gives.
bool read_at(int fd, std::span<uint8_t> out, int64_t offset) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done,
                                  static_cast<off_t>(offset + static_cast<int64_t>(done)));
        // Zero means the file ended before out was full; a short but positive read just goes round
        // again.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string size_text(const FrameGeometry& geo) {
    return std::to_string(geo.image_h) + " x " + std::to_string(geo.image_v);
}

// True when one of the first `frames` frames has ink and every one that has
// spans its frame.
bool every_inked_frame_spans(int fd, const FrameGeometry& geo, int64_t frames) {
    std::vector<uint8_t> frame(static_cast<size_t>(geo.frame_bytes()));
    bool any = false;
    for (int64_t i = 0; i < frames; ++i) {
        if (!read_at(fd, frame, i * geo.frame_bytes())) return false;
        // A blank frame says nothing about size or polarity, so it neither counts for the warning
        // nor against it. If all are blank, any stays false and no warning follows.
        if (std::all_of(frame.begin(), frame.end(), [](uint8_t b) { return b == 0; })) continue;
        // One inked frame that stays clear of an edge pair settles it, and the remaining frames
        // are not read.
        if (!ink_spans_frame(frame, geo)) return false;
        any = true;
    }
    return any;
}

}  // namespace

std::string image_format(std::span<const uint8_t> head, int64_t file_size) {
    if (starts_with(head, "\x89PNG\r\n\x1a\n")) return "PNG";
    // The length is given because a plain literal would be cut at its zero byte: "MM\0*" would
    // shrink to "MM" and match far too much.
    if (starts_with(head, std::string_view("II*\0", 4)) ||
        starts_with(head, std::string_view("MM\0*", 4)))
        return "TIFF";
    if (starts_with(head, "\xff\xd8\xff")) return "JPEG";
    if (starts_with(head, "GIF87a") || starts_with(head, "GIF89a")) return "GIF";
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
        whitespace(head[2]))
        return "PBM/PGM/PPM";
    if (head.size() >= 6 && starts_with(head, "BM")) {
        // Bytes 2 to 5, lowest first: 36 04 00 00 in hex gives 0x436 = 1078. Widening before the
        // shift keeps a top byte of 0x80 or more from turning the sum negative.
        const int64_t stated = int64_t{head[2]} | int64_t{head[3]} << 8 | int64_t{head[4]} << 16 |
                               int64_t{head[5]} << 24;
        if (stated == file_size) return "BMP";
    }
    return {};
}

bool ink_spans_frame(std::span<const uint8_t> frame, const FrameGeometry& geo) {
    const int32_t w = geo.image_h, h = geo.image_v;
    bool left = false, right = false, top = false, bottom = false;
    for (int32_t r = 0; r < h; ++r) {
        left = left || pixel_set(frame, geo.image_w, r, 0);
        right = right || pixel_set(frame, geo.image_w, r, w - 1);
    }
    for (int32_t c = 0; c < w; ++c) {
        top = top || pixel_set(frame, geo.image_w, 0, c);
        bottom = bottom || pixel_set(frame, geo.image_w, h - 1, c);
    }
    // With w == 1 the left and right columns are the same one, so any ink would count as spanning;
    // hence the minimum of 2 on each axis.
    return (w >= 2 && left && right) || (h >= 2 && top && bottom);
}

std::vector<std::string> frame_file_warnings(int fd, const std::string& path,
                                             const FrameGeometry& geo) {
    struct stat st {};
    // The test on frame_bytes also protects the divisions by it below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || geo.frame_bytes() <= 0) return {};
    const int64_t size = st.st_size;
    std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(size, 16)));
    const std::string format = read_at(fd, head, 0) ? image_format(head, size) : std::string();
    // An image: the other signs would only say it again.
    if (!format.empty())
        return {path + " looks like a " + format + " image: frames files are made by mkframes"};

    std::vector<std::string> out;
    const int64_t frame_bytes = geo.frame_bytes();
    if (size % frame_bytes != 0) {
        out.push_back(path + " holds " + std::to_string(size) + " bytes, not a whole number of " +
                      size_text(geo) + " frames of " + std::to_string(frame_bytes) +
                      " bytes: the last " + std::to_string(size % frame_bytes) +
                      " bytes are left out");
    }
    const int64_t frames = size / frame_bytes;
    // At least one frame is checked even when a single one exceeds kCheckedBytes. Frames of 1000
    // bytes give 1048576 / 1000 = 1048 checked. A file shorter than one frame gives 0, and then no
    // edge warning can arise.
    const int64_t checked = std::min(frames, std::max<int64_t>(1, kCheckedBytes / frame_bytes));
    if (every_inked_frame_spans(fd, geo, checked)) {
        const std::string which = checked == frames
                                      ? std::string("every frame")
                                      : "each of its first " + std::to_string(checked) + " frames";
        out.push_back(path + ": the ink of " + which + " reaches two opposite edges of its " +
                      size_text(geo) +
                      ": are the frames of another size, or ink and paper swapped?");
    }
    return out;
}

}  // namespace match
