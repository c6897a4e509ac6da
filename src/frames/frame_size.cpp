/*
 * Parses a frame size into a checked FrameGeometry: the text is split at the first 'x', both
 * numbers must parse completely, and frame_geometry applies the limits.
 */
#include "frames/frame_size.h"

#include <charconv>
#include <stdexcept>

#include "input/frame_file_writer.h"

namespace match {
namespace {

bool parse_int(std::string_view text, int64_t& value) {
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the whole text to be used rejects "64px" and, for the rows of "64x32x8", the rest
    // "32x8". Empty text and values beyond 64 bits fail through err; a minus sign passes here.
    return err == std::errc{} && end == text.data() + text.size();
}

}  // namespace

FrameGeometry parse_frame_size(std::string_view text) {
    const size_t x = text.find('x');
    int64_t cols = 0, rows = 0;
    const bool ok = x == std::string_view::npos
                        ? parse_int(text, cols) && parse_int(text, rows)
                        : parse_int(text.substr(0, x), cols) && parse_int(text.substr(x + 1), rows);
    if (!ok)
        throw std::invalid_argument("frame size '" + std::string(text) +
                                    "' is not COLSxROWS (for instance 64x64)");
    try {
        return frame_geometry(cols, rows);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("frame size " + std::string(text) + ": " + e.what());
    }
}

}  // namespace match
