/*
 * Builds test input in memory as byte strings and hands bytes or files to the readers under test.
 * Support records are put together from 16-bit words, while frames are packed bit by bit from a
 * list of ink points, which block can supply. Streams own their file and close it when they go.
 */
#include "common/fixture_files.h"

namespace match::testing {

std::string word(int value) {
    std::string out;
    // Low byte first: 300 becomes 0x2C, 0x01. Bits above the sixteenth are dropped, and -1 becomes
    // 0xFF, 0xFF.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    return out;
}

std::string support_record(const Points& points) {
    std::string out = word(static_cast<int>(points.size()));
    for (const auto& [x, y] : points) out += word(x) + word(y);
    return out;
}

std::string packed_frame(int w, int h, const Points& ink) {
    // Rows start on a byte boundary, so a width of 10 takes 2 bytes.
    const int row_bytes = w / 8 + (w % 8 != 0 ? 1 : 0);
    std::string out(static_cast<size_t>(row_bytes * h), '\0');
    for (const auto& [r, c] : ink) {
        auto& byte = out[static_cast<size_t>(r * row_bytes + c / 8)];
        // The leftmost pixel is the top bit: column 10 sets 0x20 in the row's second byte. Points
        // must lie inside the frame, as nothing here checks them.
        byte = static_cast<char>(static_cast<unsigned char>(byte) | (0x80u >> (c % 8)));
    }
    return out;
}

Points block(int row, int col, int rows, int cols) {
    Points out;
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) out.emplace_back(r, c);
    return out;
}

Stream stream_of(const std::vector<uint8_t>& bytes) {
    Stream f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    std::rewind(f.get());
    return f;
}

std::vector<TemplateRecord> read_support_file(const std::string& path, int records) {
    const Stream f(std::fopen(path.c_str(), "rb"));
    if (!f) return {};
    return read_support_records(f.get(), records);
}

}  // namespace match::testing
