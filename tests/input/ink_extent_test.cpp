// The ink box of a frame as sample extraction measures it (the bits past a
// row's last pixel are no ink), and the largest rows and columns over a
// whole frames file, read by offset.
#include "input/ink_extent.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "input/frame_file_writer.h"

namespace match {
namespace {

using namespace match::testing;

InkExtent extent_of(const FrameGeometry& geo, const std::string& bytes) {
    return frame_ink_extent(geo, std::span<const uint8_t>(
                                     reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST(InkExtent, OfAFrameIsItsInkBox) {
    struct Case {
        int w, h;
        Points ink;
        int rows, cols;
    };
    const std::vector<Case> cases = {
        {16, 16, {}, 0, 0},
        {16, 16, {{3, 4}}, 1, 1},
        {16, 16, block(2, 3, 5, 7), 5, 7},
        {16, 16, {{0, 0}, {15, 15}}, 16, 16},
        {12, 5, {{1, 0}, {3, 11}}, 3, 12},
        {80, 80, block(10, 60, 60, 12), 60, 12},
    };
    for (const Case& c : cases) {
        const InkExtent e = extent_of(frame_geometry(c.w, c.h), packed_frame(c.w, c.h, c.ink));
        EXPECT_EQ(e.rows, c.rows) << c.w << "x" << c.h << " " << c.ink.size();
        EXPECT_EQ(e.cols, c.cols) << c.w << "x" << c.h << " " << c.ink.size();
    }
    // A 12-pixel row has four spare bits in its second byte: no ink there.
    std::string spare = packed_frame(12, 2, {{0, 5}});
    spare[1] = static_cast<char>(0x0F);
    spare[3] = static_cast<char>(0x0F);
    const InkExtent e = extent_of(frame_geometry(12, 2), spare);
    EXPECT_EQ(e.rows, 1);
    EXPECT_EQ(e.cols, 1);
}

TEST(InkExtent, OfAFileIsItsTallestAndItsWidest) {
    const std::string dir = make_temp_dir();
    // A tall frame, a blank one, a wide one and a part of a frame at the end;
    // enough frames that the file is read in several pieces.
    std::string frames = packed_frame(16, 16, block(1, 1, 14, 2)) + packed_frame(16, 16, {}) +
                         packed_frame(16, 16, block(5, 0, 3, 11));
    for (int i = 0; i < 40000; ++i) frames += packed_frame(16, 16, {{7, 7}});
    frames += packed_frame(16, 16, block(0, 0, 16, 16)).substr(0, 20);
    write_file(dir + "/f.img", frames);
    const int fd = ::open((dir + "/f.img").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 100, SEEK_SET), 100);
    const InkExtent e = largest_ink_extent(fd, frame_geometry(16, 16));
    EXPECT_EQ(e.rows, 14);
    EXPECT_EQ(e.cols, 11);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 100) << "the file position moved";
    ::close(fd);
    write_file(dir + "/blank.img", packed_frame(16, 16, {}));
    const int blank = ::open((dir + "/blank.img").c_str(), O_RDONLY);
    const InkExtent none = largest_ink_extent(blank, frame_geometry(16, 16));
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.cols, 0);
    ::close(blank);
}

}  // namespace
}  // namespace match
