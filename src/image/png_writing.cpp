/*
 * Encodes an RGB image as an 8-bit PNG in memory. encode_into drives libpng, which hands its
 * output to append_bytes piece by piece and reports errors by a jump, and encode_png turns a
 * failure into an exception.
 */
#include "image/png_writing.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace match {
namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Bytes are in the vector already. Given no function, libpng would fall back on its own flush,
// which takes the io pointer for a FILE.
void no_flush(png_structp) {}

// Fills out; false when libpng reported an error. Holds nothing that
// needs destroying between setjmp and a longjmp out of libpng.
bool encode_into(const RgbImage& image, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // An error in the calls below lands here a second time with a nonzero value; any partial
    // output is dropped when encode_png throws.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    png_set_IHDR(png, info, png_uint_32(image.cols), png_uint_32(image.rows), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t r = 0; r < image.rows; ++r)
        png_write_row(png, image.rgb.data() + size_t(r) * size_t(image.cols) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> encode_png(const RgbImage& image) {
    if (image.rows < 1 || image.cols < 1) throw std::runtime_error("empty image");
    std::vector<uint8_t> out;
    if (!encode_into(image, out)) throw std::runtime_error("the PNG encoder refused the image");
    return out;
}

}  // namespace match
