// showframes run as a program: the sheet holds every frame's ink and
// nothing else in black, frames past --first and within --count, a partial
// frame at the end ignored; refused inputs give a clear line and no file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "common/tool_run.h"
#include "frames/contact_sheet.h"
#include "input/frame_file_writer.h"

namespace match {
namespace {

using test::run_tool;
using test::ScratchDir;

// Pixels are kept as three bytes each, row after row with no padding; a file that did not decode
// leaves both sizes 0 and no bytes.
struct Png {
    int32_t rows = 0, cols = 0;
    std::vector<uint8_t> rgb;
};

// Goes through libpng's simplified API, which turns any PNG colour type into plain RGB here; the
// buffer can be sized only after the header has been read.
Png decode(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A fresh Png is returned because the buffer and its zeros are already in `out`, and
    // black_pixels would count those as ink.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return Png{};
    out.rows = int32_t(image.height);
    out.cols = int32_t(image.width);
    return out;
}

// Counts only pixels whose three channels are all 0, so dark greys or colours drawn around the
// frames do not add to the ink.
int64_t black_pixels(const Png& p) {
    int64_t n = 0;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        n += p.rgb[i] == 0 && p.rgb[i + 1] == 0 && p.rgb[i + 2] == 0;
    return n;
}

// Five rectangles of different areas, (2 + k) * (1 + k), that is 2, 6, 12, 20 and 30 pixels, so
// that a wrong choice of frames changes the ink total.
std::vector<Bitmap> frames_13x14() {
    std::vector<Bitmap> frames;
    for (int k = 0; k < 5; ++k) {
        Bitmap b(14, 13);
        test::fill(b, k, 12 - k, 2 + k, 1 + k);  // touches the last column
        frames.push_back(b);
    }
    return frames;
}

// The tail goes in raw after the last whole frame; it must stay shorter than one frame to count as
// partial.
std::string frames_file(const std::vector<Bitmap>& frames, const std::string& tail = "") {
    std::vector<uint8_t> bytes;
    const FrameGeometry geo = frame_geometry(13, 14);
    for (const Bitmap& f : frames) append_frame(bytes, geo, f.ink);
    return std::string(bytes.begin(), bytes.end()) + tail;
}

TEST(Showframes, TheSheetHoldsTheChosenFramesInk) {
    if (!test::tool_built("showframes")) GTEST_SKIP() << "showframes not built";
    const auto frames = frames_13x14();
    struct Case {
        std::vector<std::string> options;
        // The frames expected on the sheet, not the options given: `--first 3` alone leaves frames
        // 3 and 4, so count is 2.
        size_t first, count;
        int zoom, columns;
    };
    for (const Case& c :
         {Case{{}, 0, 5, 1, 16}, Case{{"--zoom", "3", "--columns", "2"}, 0, 5, 3, 2},
          Case{{"--first", "2", "--count", "2"}, 2, 2, 1, 16},
          Case{{"--first", "3"}, 3, 2, 1, 16}}) {
        ScratchDir dir;
        test::write_bytes(dir.file("f"), frames_file(frames, "tail"));  // a partial frame too
        std::vector<std::string> args = {dir.file("f"), "-o", dir.file("s.png"), "--frame",
                                         "13x14"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = run_tool("showframes", args);
        ASSERT_EQ(r.status, 0) << r.output;
        const Png sheet = decode(dir.file("s.png"));
        // The fourth argument is the index of the last frame shown, 3 for first 2 and count 2.
        const auto [rows, cols] =
            sheet_size(int64_t(c.count), 14, 13, int64_t(c.first + c.count - 1),
                       SheetLayout{c.columns, c.zoom});
        EXPECT_EQ(sheet.rows, rows);
        EXPECT_EQ(sheet.cols, cols);
        int64_t ink = 0;
        for (size_t k = c.first; k < c.first + c.count; ++k) ink += ink_count(frames[k]);
        // Each ink pixel becomes a zoom by zoom square: all five frames hold 70 pixels, so zoom 3
        // must give 630.
        EXPECT_EQ(black_pixels(sheet), ink * c.zoom * c.zoom);
    }
}

TEST(Showframes, RefusesBadInputsWithOneClearLine) {
    if (!test::tool_built("showframes")) GTEST_SKIP() << "showframes not built";
    ScratchDir dir;
    test::write_bytes(dir.file("short"), std::string(27, '\xFF'));  // under one 13 x 14 frame
    // At one bit a pixel 512 bytes hold a 64 by 64 frame; 3000 of them in one column at zoom 32
    // would need over six million pixel rows.
    test::write_bytes(dir.file("many"), std::string(512 * 3000, '\x0F'));
    const std::string out = dir.file("s.png");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    for (const Case& c : {Case{{dir.file("missing")}, "missing"},
                          Case{{dir.file("short"), "--frame", "13x14"}, "no complete frame"},
                          Case{{dir.file("short"), "--frame", "0x14"}, "frame size"},
                          Case{{dir.file("many"), "--zoom", "32", "--columns", "1"}, "--count"}}) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out});
        const auto r = run_tool("showframes", args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        // All the cases share this output path, so a sheet left by one would fail the later ones
        // too.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
}  // namespace match
