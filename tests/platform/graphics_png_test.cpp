// PNG snapshots of the screen: read back with libpng they give the
// framebuffer's colours pixel for pixel; the file appears whole or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "display/screen_images.h"
#include "platform/graphics.h"
#include "platform/png_snapshot.h"

namespace match {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
  public:
    // Must be constructed inside a running test, since the test's name is part of the path. The
    // process id keeps test programs running at the same time apart, and clearing the path first
    // removes leftovers from a run that had the same id.
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("match-png-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    size_t entries() const {
        // Counts the folder's direct entries, so a leftover temporary file beside the image is
        // noticed.
        return static_cast<size_t>(std::distance(fs::directory_iterator(path_), {}));
    }

  private:
    fs::path path_;
};

// Every colour in bands, plus single pixels at the corners.
Graphics test_screen() {
    Graphics g;
    initgraph(g, DisplayBackend::none, "test");
    // Bands 40 pixels wide fill the 640 columns with 16 colours, solid above row 240 and
    // interleaved with black below. The four corner pixels then get different colours, so a
    // mirrored or flipped image cannot match.
    for (int c = 0; c < kColours; ++c) {
        setfillstyle(g, 1, c);
        bar(g, 40 * c, 0, 40 * c + 39, 239);
        setfillstyle(g, 9, c);
        bar(g, 40 * c, 240, 40 * c + 39, 479);
    }
    putpixel(g, 0, 0, 15);
    putpixel(g, 639, 0, 14);
    putpixel(g, 0, 479, 13);
    putpixel(g, 639, 479, 12);
    return g;
}

TEST(ScreenPng, RoundTripGivesThePaletteColourOfEveryPixel) {
    ScratchFolder dir;
    const Graphics g = test_screen();
    const std::string path = dir.file("screen.png");
    ASSERT_FALSE(write_screen_png(g, path));
    test::RgbImage image;
    test::PngHeader header;
    ASSERT_EQ(test::read_png_rgb(path, image, &header), "");
    EXPECT_EQ(header.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(header.bit_depth, 8);
    EXPECT_EQ(header.palette_entries, 16);
    EXPECT_EQ(test::first_difference(image, test::screen_rgb(g)), "");
    // Fixed colours for entries 15 and 12 check the file without relying on screen_rgb, which
    // supplies the expected image above.
    EXPECT_EQ(image.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.at(639, 479), 0xFF5555u);
    EXPECT_EQ(dir.entries(), 1u);  // no temporary file is left behind
}

TEST(ScreenPng, ReplacesAnExistingFileWhole) {
    ScratchFolder dir;
    const std::string path = dir.file("screen.png");
    Graphics g = test_screen();
    ASSERT_FALSE(write_screen_png(g, path));
    // Changes the screen between the writes, so the old file's content cannot pass for the new.
    cleardevice(g);
    ASSERT_FALSE(write_screen_png(g, path));
    test::RgbImage image;
    ASSERT_EQ(test::read_png_rgb(path, image), "");
    EXPECT_EQ(test::first_difference(image, test::screen_rgb(g)), "");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(ScreenPng, AFolderThatIsMissingGivesAnErrorLineAndNoFile) {
    ScratchFolder dir;
    const std::string path = dir.file("missing/screen.png");
    const std::string error = write_screen_png(test_screen(), path).value_or(RunStop{}).message;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the system's reason may follow freely.
    EXPECT_EQ(error.rfind("cannot write screen file " + path + ": ", 0), 0u) << error;
    // Stops the test here because back() must not be called on an empty string.
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.back(), '\n');
    EXPECT_EQ(dir.entries(), 0u);
}

TEST(ScreenPng, PagePathsInsertThePageBeforeTheExtension) {
    struct Case {
        const char* path;
        int page;
        const char* expected;
    };
    // The page goes before the last dot of the file name. Dots in folder names do not count, nor
    // does a name's leading dot, and a name without an extension gets the page at its end.
    for (auto [path, page, expected] :
         {Case{"screen.png", 0, "screen-P0.png"}, Case{"screen.png", 12, "screen-P12.png"},
          Case{"out/run.d/screen.png", 3, "out/run.d/screen-P3.png"},
          Case{"a.tar.png", 1, "a.tar-P1.png"}, Case{"screen", 2, "screen-P2"},
          Case{"run.d/screen", 0, "run.d/screen-P0"}, Case{".png", 0, ".png-P0"},
          Case{"dir/.hidden", 4, "dir/.hidden-P4"}}) {
        EXPECT_EQ(page_png_path(path, page), expected) << path;
    }
}

}  // namespace
}  // namespace match
