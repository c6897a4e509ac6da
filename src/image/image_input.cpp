/*
 * Holds an input as a name with optional bytes, and reads its start or its whole from whichever is
 * there. A null bytes pointer selects the file, which is opened afresh on each call, so no
 * position carries over between calls.
 */
#include "image/image_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace match {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_input(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) throw std::runtime_error("cannot open image " + path + ": " + std::strerror(errno));
    return f;
}

constexpr std::string_view kPdfMagic = "%PDF-";

}  // namespace

ImageInput file_input(std::string path) {
    return {std::move(path), nullptr};
}

ImageInput bytes_input(std::string name, std::vector<uint8_t> bytes) {
    // Copies of the input share this one read-only buffer.
    return {std::move(name), std::make_shared<const std::vector<uint8_t>>(std::move(bytes))};
}

bool is_pdf(const ImageInput& input) {
    char head[5] = {};
    size_t n = 0;
    if (input.bytes) {
        n = std::min(sizeof head, input.bytes->size());
        std::memcpy(head, input.bytes->data(), n);
    } else {
        // The temporary handle lives until the end of this statement, so the file closes after the
        // read.
        n = std::fread(head, 1, sizeof head, open_input(input.name).get());
    }
    // An input shorter than five bytes compares at its own length and so never matches.
    return std::string_view(head, n) == kPdfMagic;
}

std::vector<uint8_t> input_bytes(const ImageInput& input) {
    if (input.bytes) return *input.bytes;
    File f = open_input(input.name);
    std::vector<uint8_t> out;
    uint8_t chunk[1 << 16];
    // A count of zero means either the end or an error, which ferror tells apart after the loop.
    for (size_t n = std::fread(chunk, 1, sizeof chunk, f.get()); n > 0;
         n = std::fread(chunk, 1, sizeof chunk, f.get()))
        out.insert(out.end(), chunk, chunk + n);
    if (std::ferror(f.get()) != 0)
        throw std::runtime_error("cannot read image " + input.name + ": " + std::strerror(errno));
    return out;
}

}  // namespace match
