// Frames packed here must read back pixel for pixel through the programs'
// own pixel test, with row 0 first and the leftmost pixel in bit 7, and
// geometries the programs would refuse are refused.
#include "input/frame_file_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/frame_file.h"

namespace match {
namespace {

// One byte per pixel, row after row, about a third of them ink. The mt19937 sequence is fixed by
// the standard, so a seed gives the same bitmap on every platform.
std::vector<uint8_t> random_bitmap(int cols, int rows, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> px(size_t(cols) * size_t(rows));
    for (auto& p : px) p = (gen() % 3 == 0) ? 1 : 0;
    return px;
}

TEST(FrameFileWriter, FramesReadBackThroughThePixelTest) {
    // Widths 1, 13 and 17 leave spare bits in the last byte of a row; 8 and 64 fill their bytes
    // exactly.
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {8, 3}, {13, 7}, {64, 64}, {17, 1}};
    for (const auto& [cols, rows] : sizes) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        const FrameGeometry geo = frame_geometry(cols, rows);
        // The two seeds differ for each size listed, for example 14 and 9 for 13x7, so that frames
        // stored in the wrong order would show up.
        const auto a = random_bitmap(cols, rows, 1u + unsigned(cols));
        const auto b = random_bitmap(cols, rows, 2u + unsigned(rows));
        std::vector<uint8_t> file;
        append_frame(file, geo, a);
        append_frame(file, geo, b);
        // Has to stop the test on failure, since the two spans below would otherwise reach past
        // the end of the buffer.
        ASSERT_EQ(file.size(), 2u * size_t(geo.frame_bytes()));
        const std::span<const uint8_t> first(file.data(), size_t(geo.frame_bytes()));
        const std::span<const uint8_t> second(file.data() + geo.frame_bytes(),
                                              size_t(geo.frame_bytes()));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                EXPECT_EQ(pixel_set(first, geo.image_w, r, c), a[size_t(r * cols + c)] != 0);
                EXPECT_EQ(pixel_set(second, geo.image_w, r, c), b[size_t(r * cols + c)] != 0);
            }
    }
}

TEST(FrameFileWriter, LeftmostPixelIsTheTopBitAndSpareBitsStayClear) {
    const FrameGeometry geo = frame_geometry(13, 2);  // two bytes a row, 3 spare bits
    std::vector<uint8_t> px(26, 1);
    px[0] = 0;  // row 0: all but the first pixel
    std::vector<uint8_t> file;
    append_frame(file, geo, px);
    // Row 0 is one clear pixel, twelve set ones and three spare bits: 0111 1111 1111 1000, or 7F
    // F8. Row 1 has all 13 pixels set, giving FF F8.
    EXPECT_EQ(file, (std::vector<uint8_t>{0x7F, 0xF8, 0xFF, 0xF8}));
}

TEST(FrameFileWriter, GeometryFollowsTheProgramsRowWidth) {
    struct Case {
        int cols, rows, row_bytes;
    };
    // A row takes its width divided by 8, rounded up: 9 pixels need 2 bytes and 32767 need 4096.
    // The last two cases stay just inside the limit on a frame's bytes: 4096 * 7 is 28672 and 75 *
    // 436 is 32700.
    for (const Case& c : {Case{1, 1, 1}, Case{8, 2, 1}, Case{9, 2, 2}, Case{64, 64, 8},
                          Case{32767, 7, 4096}, Case{600, 436, 75}}) {
        const FrameGeometry geo = frame_geometry(c.cols, c.rows);
        EXPECT_EQ(geo.image_h, c.cols);
        EXPECT_EQ(geo.image_v, c.rows);
        EXPECT_EQ(geo.image_w, c.row_bytes);
    }
}

TEST(FrameFileWriter, RefusesFramesBeyondTheLimits) {
    struct Case {
        long cols, rows;
        const char* value;
        const char* limit;
    };
    // The first three cases break the limit on a side, the last two the limit on the bytes of a
    // frame: 75 * 437 is 32775 and 4096 * 8 is 32768. There the message has to give the computed
    // product, as neither side is out of range.
    for (const Case& c : {Case{0, 5, "0", "1..32767"}, Case{5, -1, "-1", "1..32767"},
                          Case{32768, 1, "32768", "32767"}, Case{600, 437, "32775", "32767"},
                          Case{32767, 8, "32768", "32767"}}) {
        try {
            frame_geometry(c.cols, c.rows);
            // Reached only if the call returned without throwing; the failure is recorded and the
            // loop goes on to the next case.
            ADD_FAILURE() << c.cols << " x " << c.rows << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.value), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.limit), std::string::npos) << e.what();
        }
    }
}

TEST(FrameFileWriter, RefusesABitmapOfTheWrongSize) {
    const FrameGeometry geo = frame_geometry(8, 8);
    std::vector<uint8_t> file;
    // An 8x8 frame needs 64 entries. The size has to be checked before the buffer grows, because
    // the file must still be empty afterwards.
    EXPECT_THROW(append_frame(file, geo, std::vector<uint8_t>(63, 0)), std::invalid_argument);
    EXPECT_TRUE(file.empty());
}

}  // namespace
}  // namespace match
