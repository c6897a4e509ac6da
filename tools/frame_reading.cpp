/*
 * Turns a frames file into bitmaps. Frames are read in order into one reused buffer, and those
 * inside the range are unpacked pixel by pixel into bitmaps of their own. Frames before the range
 * are read too and then dropped.
 */
#include "frame_reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "input/frame_file.h"

namespace match {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not reach
// fclose.
struct FileDone {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

Bitmap unpack(const FrameGeometry& geo, std::span<const uint8_t> packed) {
    Bitmap b(geo.image_v, geo.image_h);
    for (int32_t r = 0; r < geo.image_v; ++r)
        for (int32_t c = 0; c < geo.image_h; ++c) b.set(r, c, pixel_set(packed, geo.image_w, r, c));
    return b;
}

}  // namespace

std::vector<Bitmap> read_frames(const std::string& path, const FrameGeometry& geo,
                                const FrameRange& range) {
    std::unique_ptr<std::FILE, FileDone> in(std::fopen(path.c_str(), "rb"));
    if (!in)
        throw std::runtime_error("cannot open frames file " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> buffer(static_cast<size_t>(geo.frame_bytes()));
    std::vector<Bitmap> frames;
    // A negative count sets no upper end. With first 3 and count 2, frames 0 to 4 are read and 3
    // and 4 kept.
    for (int64_t index = 0; range.count < 0 || index < range.first + range.count; ++index) {
        if (!read_img(in.get(), buffer)) break;
        if (index >= range.first) frames.push_back(unpack(geo, buffer));
    }
    // A read error ends the loop just as the end of the file does; the stream's error flag tells
    // the two apart.
    if (std::ferror(in.get())) throw std::runtime_error("cannot read frames file " + path);
    return frames;
}

}  // namespace match
