// The signs that a frames file is not what the run means: image signatures
// (and frame bytes that are none), and frames whose ink reaches across.
#include "input/frame_file_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixtures.h"

namespace match {
namespace {

using testing::TestFrame;

// Copies the whole string by iterators, so zero bytes inside it are kept as long as the string
// itself was built with an explicit length.
std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(ImageFormat, KnowsTheSignatures) {
    struct Case {
        std::string head;
        int64_t size;
        const char* format;
    };
    // The length of 6 keeps the zero bytes that a plain literal would stop at. Bytes 2 to 5 hold
    // the file size a BMP states, low byte first: 0x46 is 70.
    const std::string bmp_of_70 = std::string("BM\x46\0\0\0", 6) + "xxxxxxxx";
    // The head is only the opening bytes, while the size stands for the whole file. That is why
    // the same BMP head counts at size 70 but not at 512, where the size it states disagrees.
    const std::vector<Case> cases = {
        {"\x89PNG\r\n\x1a\n....", 100, "PNG"},
        {std::string("II*\0....", 8), 100, "TIFF"},
        {std::string("MM\0*....", 8), 100, "TIFF"},
        {"\xff\xd8\xff\xe0....", 100, "JPEG"},
        {"GIF89a..", 100, "GIF"},
        {"GIF87a..", 100, "GIF"},
        {"P4\n16 16\n", 100, "PBM/PGM/PPM"},
        {"P5 16 16 255", 100, "PBM/PGM/PPM"},
        {"P6\r\n", 100, "PBM/PGM/PPM"},
        {bmp_of_70, 70, "BMP"},
        // Frame bytes that only start like one.
        {bmp_of_70, 512, ""},
        {"P9\n", 100, ""},
        {"P4x", 100, ""},
        {"\x89PNG", 100, ""},
        {std::string(8, '\0'), 512, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image_format(bytes(c.head), c.size), c.format) << c.head;
    }
}

TEST(InkSpansFrame, WhenInkTouchesTwoOppositeEdges) {
    struct Case {
        const char* name;
        TestFrame frame;
        bool spans;
    };
    // Arguments of set are row, then column. In the frame one pixel high, row 0 is both top and
    // bottom, yet touching it must not count as spanning. In the ten-pixel frame the right edge is
    // column 9, bit 0x40 of the second byte, not the end of that byte.
    const std::vector<Case> cases = {
        {"a character with a margin", TestFrame(16, 16).block(2, 2, 12, 12), false},
        {"left and right", TestFrame(16, 16).set(5, 0).set(9, 15), true},
        {"top and bottom", TestFrame(16, 16).set(0, 4).set(15, 11), true},
        {"left and top only", TestFrame(16, 16).set(5, 0).set(0, 5), false},
        {"a full frame", TestFrame(16, 16).block(0, 0, 16, 16), true},
        {"a row of one pixel's height", TestFrame(16, 1).set(0, 3), false},
        {"ten pixels wide, the last in the second byte", TestFrame(10, 4).set(1, 0).set(2, 9),
         true},
        {"blank", TestFrame(16, 16), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ink_spans_frame(c.frame.bytes, c.frame.geo), c.spans) << c.name;
}

}  // namespace
}  // namespace match
