// Test helpers for screen images: decode a PNG to RGB with libpng (no gamma
// or colour conversion, palettes expanded), write one, turn a framebuffer
// into RGB, scale it up, and describe the first pixel where two differ.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace match::test {

// Converts PNG files and the palette-indexed framebuffer into one plain form, tightly packed 8-bit
// RGB rows, so that screens from either source can be compared pixel by pixel. Decoding fills such
// an image and reports failure as text, and the comparison also answers in text, with an empty
// string meaning success in both; a test can thus expect "" and print the reason otherwise. Pixel
// reads go through one accessor without a bounds check, so the pixel array must hold width *
// height * 3 bytes and callers must stay inside the size.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row-major, 3 bytes a pixel

    uint32_t at(int x, int y) const {
        // With a width of 640, pixel (1, 2) starts at byte (2 * 640 + 1) * 3 = 3843.
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

// Details of the PNG's header, for tests of the writer.
struct PngHeader {
    // The colour type starts at -1 because 0 is a real PNG type, greyscale.
    int bit_depth = 0, colour_type = -1, palette_entries = 0;
};

// Decodes `path`; an empty string when read, else what went wrong.
inline std::string read_png_rgb(const std::string& path, RgbImage& image,
                                PngHeader* header = nullptr) {
    // Use the image only when the result is empty: a failure can come after its size has been set
    // but before its pixels are.
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return "cannot open " + path;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in any later libpng call in this
    // function ends in this one cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return "libpng could not decode " + path;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    // Read before the transformations below are set, so these values describe the file as stored,
    // not the expanded RGB. Without a palette the entry count stays 0.
    if (header != nullptr) {
        header->bit_depth = png_get_bit_depth(png, info);
        header->colour_type = png_get_color_type(png, info);
        png_colorp palette = nullptr;
        int entries = 0;
        if (png_get_PLTE(png, info, &palette, &entries) != 0) header->palette_entries = entries;
    }
    png_set_expand(png);  // palette and low bit depths to 8-bit RGB
    png_set_strip_16(png);
    // Expanding can turn transparency data into an alpha channel; it is dropped, not blended,
    // leaving three bytes a pixel.
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Without this update the row size below would still be that of the stored format.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const size_t rowbytes = png_get_rowbytes(png, info);
    if (rowbytes != static_cast<size_t>(image.width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return "unexpected row size in " + path;
    }
    // The row pointers point into this buffer, so it must get its full size before they are taken.
    image.rgb.assign(rowbytes * static_cast<size_t>(image.height), 0);
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = &image.rgb[rowbytes * static_cast<size_t>(y)];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return {};
}

// Writes an 8-bit RGB PNG; false on failure.
inline bool write_png_rgb(const std::string& path, const RgbImage& image) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(
            png, const_cast<png_bytep>(
                     &image.rgb[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return std::fclose(out) == 0;
}

inline RgbImage screen_rgb(const Graphics& g) {
    RgbImage image{kScreenWidth, kScreenHeight, {}};
    image.rgb.reserve(g.pixels.size() * 3);
    for (uint8_t p : g.pixels) {
        // The mask keeps the index within 0 to 15; a colour 0x123456 is then stored as 0x12, 0x34,
        // 0x56.
        const uint32_t c = kPalette[p & 0x0F];
        image.rgb.push_back(static_cast<uint8_t>(c >> 16));
        image.rgb.push_back(static_cast<uint8_t>(c >> 8));
        image.rgb.push_back(static_cast<uint8_t>(c));
    }
    return image;
}

// Every pixel becomes a k x k square.
inline RgbImage scaled(const RgbImage& image, int k) {
    RgbImage out{image.width * k, image.height * k, {}};
    out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Integer division picks the source pixel: with k = 2, output (5, 3) copies source (2,
            // 1).
            const size_t from = (static_cast<size_t>(y / k) * static_cast<size_t>(image.width) +
                                 static_cast<size_t>(x / k)) *
                                3;
            const size_t to =
                (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                3;
            for (int b = 0; b < 3; ++b)
                out.rgb[to + static_cast<size_t>(b)] = image.rgb[from + static_cast<size_t>(b)];
        }
    }
    return out;
}

inline std::string hex_rgb(uint32_t c) {
    // Holds six digits and the terminator of a 24-bit colour.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", c);
    return text;
}

// An empty string when both images are equal, else the sizes or the first
// differing pixel (in row order) and how many differ.
inline std::string first_difference(const RgbImage& actual, const RgbImage& expected) {
    // Sizes must match first, since the loop reads both images at the same coordinates.
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream s;
        s << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
          << "x" << expected.height;
        return s.str();
    }
    long count = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.at(x, y) == expected.at(x, y)) continue;
            // Only the first mismatch is described, but the loop runs on to count them all.
            if (count++ == 0) {
                first = "first differing pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        "): " + hex_rgb(actual.at(x, y)) + ", expected " +
                        hex_rgb(expected.at(x, y));
            }
        }
    }
    return count == 0 ? std::string{} : first + "; " + std::to_string(count) + " pixels differ";
}

}  // namespace match::test
