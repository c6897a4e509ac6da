/*
 * Reads packed frames from a file and hands them on as bitmaps. for_each_frame is the core: it
 * seeks to the first frame, reads each into one reused buffer, unpacks it and calls the visitor;
 * read_frames collects copies through it. count_frames works from the file size alone, without
 * reading a frame.
 */
#include "frames/frame_bitmaps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "input/frame_file.h"

namespace match {
namespace {

// As the deleter of a unique_ptr this closes the file on every way out, including an exception
// thrown by the visitor.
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

int64_t count_frames(const std::string& path, const FrameGeometry& geo) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot open frames file " + path + ": " + ec.message());
    // Integer division drops a trailing partial frame: 1300 bytes at 512 per frame count as 2.
    return static_cast<int64_t>(size / static_cast<uintmax_t>(geo.frame_bytes()));
}

void for_each_frame(const std::string& path, const FrameGeometry& geo, const FrameRange& range,
                    const std::function<void(int64_t, const Bitmap&)>& visit) {
    std::unique_ptr<std::FILE, FileDone> in(std::fopen(path.c_str(), "rb"));
    if (!in)
        throw std::runtime_error("cannot open frames file " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> buffer(static_cast<size_t>(geo.frame_bytes()));
    if (range.first > 0 &&
        std::fseek(in.get(), long(range.first) * geo.frame_bytes(), SEEK_SET) != 0)
        throw std::runtime_error("cannot read frames file " + path);
    // A negative count leaves the end to read_img. A range reaching past the end of the file gives
    // fewer visits, or none, without an exception.
    for (int64_t index = range.first; range.count < 0 || index < range.first + range.count;
         ++index) {
        if (!read_img(in.get(), buffer)) break;
        visit(index, unpack(geo, buffer));
    }
    // The loop also stops when a read fails, so the stream's error flag is what tells a failure
    // from the plain end of the file.
    if (std::ferror(in.get())) throw std::runtime_error("cannot read frames file " + path);
}

std::vector<Bitmap> read_frames(const std::string& path, const FrameGeometry& geo,
                                const FrameRange& range) {
    std::vector<Bitmap> frames;
    for_each_frame(path, geo, range, [&](int64_t, const Bitmap& f) { frames.push_back(f); });
    return frames;
}

}  // namespace match
