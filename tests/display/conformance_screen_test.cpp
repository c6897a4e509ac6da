// End to end: the four conformance runs, each made by the built program in a
// folder of its own, must leave the reference screen pixel for pixel
// (fixtures/ holds copies of ../shared/conformance's inputs and screens).
// Also axmatch's page snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "display/screen_images.h"

namespace match {
namespace {

namespace fs = std::filesystem;
namespace t = match::testing;

const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/display/fixtures";

struct ConformanceRun {
    const char* name;     // the reference screen is fixtures/<name>.png
    const char* program;  // sqmatch or axmatch
    const char* seed;
    const char* base;  // glyphs or speed: <base>.sup and <base>.img
    const char* char_num;
    const char* search_range;
};

const std::vector<ConformanceRun> kRuns = {
    {"glyphs.sq", "sqmatch", "99", "glyphs", "10", "4"},
    {"glyphs.ax", "axmatch", "99", "glyphs", "10", "4"},
    {"speed.sq", "sqmatch", "5", "speed", "62", "4"},
    {"speed.ax", "axmatch", "5", "speed", "62", "6"},
};

// Runs one conformance command in a fresh folder holding copies of its inputs;
// returns the folder.
std::string run_conformance(const ConformanceRun& run, t::ProcessResult& result) {
    const std::string dir = t::make_temp_dir();
    for (const char* ext : {".sup", ".img"}) {
        fs::copy_file(kFixtures + "/" + run.base + ext, dir + "/" + run.base + ext);
    }
    const std::string name = run.name;
    result =
        t::run_process({t::program_path(run.program), "--batch", "--display=none",
                        std::string("--seed=") + run.seed, "--report=" + name + ".jsonl",
                        "--screen=" + name + ".png", std::string(run.base) + ".sup", run.char_num,
                        std::string(run.base) + ".img", "64", "64", "out", run.search_range},
                       {}, dir);
    return dir;
}

TEST(ConformanceScreens, EveryRunLeavesTheReferenceScreenPixelForPixel) {
    for (const ConformanceRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        t::ProcessResult result;
        const std::string dir = run_conformance(run, result);
        EXPECT_EQ(result.status, 0) << result.out;
        test::RgbImage actual, expected;
        const std::string read_actual = test::read_png_rgb(dir + "/" + run.name + ".png", actual);
        ASSERT_EQ(read_actual, "") << result.out;
        ASSERT_EQ(test::read_png_rgb(kFixtures + "/" + run.name + ".png", expected), "");
        EXPECT_EQ(test::first_difference(actual, expected), "") << run.name;
        EXPECT_FALSE(fs::exists(dir + "/out")) << "out_file is never written";
        fs::remove_all(dir);
    }
}

// Frames of glyphs.img repeated: n copies of its first frame (a bar).
std::string repeated_first_frame(int n) {
    const std::string frames = t::read_file(kFixtures + "/glyphs.img");
    std::string out;
    for (int i = 0; i < n; ++i) out += frames.substr(0, 64 / 8 * 64);
    return out;
}

// Number of pixels of the colour within the rectangle.
int count_colour(const test::RgbImage& image, uint32_t rgb, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) n += image.at(x, y) == rgb;
    }
    return n;
}

TEST(ConformanceScreens, AxmatchSnapshotsEachFullPageBeforeClearingIt) {
    const std::string dir = t::make_temp_dir();
    fs::copy_file(kFixtures + "/glyphs.sup", dir + "/glyphs.sup");
    t::write_file(dir + "/bars.img", repeated_first_frame(27));
    const t::ProcessResult result = t::run_process(
        {t::program_path("axmatch"), "--batch", "--display=none", "--seed=1", "--screen=screen.png",
         "glyphs.sup", "10", "bars.img", "64", "64", "out", "4"},
        {}, dir);
    EXPECT_EQ(result.status, 0) << result.out;
    test::RgbImage page, last;
    ASSERT_EQ(test::read_png_rgb(dir + "/screen-P0.png", page), "") << result.out;
    ASSERT_EQ(test::read_png_rgb(dir + "/screen.png", last), "") << result.out;
    EXPECT_FALSE(fs::exists(dir + "/screen-P1.png"));  // frames 25 and 26 fill no page
    const uint32_t magenta = kPalette[13], green = kPalette[10];
    // The page holds 25 columns of samples, all alike; the last screen two.
    const int in_column_0 = count_colour(page, magenta, 0, 0, 23, 23);
    EXPECT_GT(in_column_0, 0);
    for (int n = 0; n < 25; ++n) {
        EXPECT_EQ(count_colour(page, magenta, 24 * n, 0, 24 * n + 23, 23), in_column_0) << n;
    }
    EXPECT_EQ(count_colour(last, magenta, 0, 0, 47, 23), 2 * in_column_0);
    EXPECT_EQ(count_colour(last, magenta, 48, 0, 639, 71), 0);
    // The second candidate blocks' last row (y 72) covers the separator.
    EXPECT_EQ(count_colour(page, green, 0, 72, 639, 72), 640 - 601);
    EXPECT_EQ(count_colour(last, green, 0, 72, 639, 72), 640 - 49);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace match
