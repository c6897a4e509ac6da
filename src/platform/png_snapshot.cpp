// The PNG writer of the screen snapshots, over libpng.
#include "platform/png_snapshot.h"

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "state/messages.h"

namespace match {
namespace {

// Writes the image to an open stream; false when libpng reported an error.
bool write_png(FILE* out, const Graphics& g) {
    // Null error handlers leave libpng's defaults in place: an error longjmps to the setjmp below
    // instead of returning a code.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in any later call lands here with a non-zero value. Neither png nor info is
    // reassigned after this point, so both can still be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[kColours];
    for (int i = 0; i < kColours; ++i) {
        const uint32_t rgb = kPalette[static_cast<size_t>(i)];
        // The cast keeps the low eight bits, so for 0x12AB34 the shifts give 0x12, 0xAB and 0x34.
        palette[i].red = static_cast<png_byte>(rgb >> 16);
        palette[i].green = static_cast<png_byte>(rgb >> 8);
        palette[i].blue = static_cast<png_byte>(rgb);
    }
    png_set_PLTE(png, info, palette, kColours);
    png_write_info(png, info);
    // One byte per pixel, used directly as a palette index; at width 640, row 2 starts at offset
    // 1280.
    for (int y = 0; y < kScreenHeight; ++y) {
        // libpng does not write through the row pointer.
        auto* row = const_cast<png_bytep>(&g.pixels[static_cast<size_t>(y) * kScreenWidth]);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

RunStop failed(const std::string& path, const std::string& why) {
    return failure(msg::cannot_write_screen(path, why));
}

}  // namespace

std::optional<RunStop> write_screen_png(const Graphics& g, const std::string& path) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return failed(path, std::strerror(errno));
    // On success the stream owns fd and fclose closes it; on failure fd must be closed here, with
    // errno saved before the cleanup can change it.
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        const int error = errno;
        close(fd);
        unlink(temp.c_str());
        return failed(path, std::strerror(error));
    }
    const bool written = write_png(out, g);
    // Buffered data may meet a full disk only here. Flush and close run even after a failed
    // encoding, so the stream is released on every path.
    const bool flushed = std::fflush(out) == 0 && ferror(out) == 0;
    const int flush_error = errno;
    const bool closed = std::fclose(out) == 0;
    const int close_error = errno;
    if (!written || !flushed || !closed) {
        unlink(temp.c_str());
        if (!written) return failed(path, "PNG encoding failed");
        return failed(path, std::strerror(!flushed ? flush_error : close_error));
    }
    // mkstemp makes the file private; a snapshot is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return failed(path, std::strerror(error));
    }
    return {};
}

std::string page_png_path(const std::string& path, int page) {
    const std::string mark = "-P" + std::to_string(page);
    const size_t slash = path.find_last_of('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name is no extension: "out.d/screen" has its dot at 3 and its name at 6,
    // so the mark goes at the end.
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= name) return path + mark;
    return path.substr(0, dot) + mark + path.substr(dot);
}

}  // namespace match
