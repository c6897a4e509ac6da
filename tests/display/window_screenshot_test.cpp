// End to end on a real window: sqmatch runs with --display=window on an
// Xvfb desktop; a screenshot of the desktop taken while the program waits
// for its final key must equal the --screen snapshot of the same run, scaled
// by the window's whole factor, pixel for pixel. Skips itself when xvfb-run,
// ImageMagick's import/compare or the window backend are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "display/screen_images.h"

namespace match {
namespace {

namespace fs = std::filesystem;
namespace t = match::testing;

const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/display/fixtures";

// Asks the shell for the tool with `command -v`, whose exit status is 0 when the name resolves.
// The name goes into the command line unquoted, so it must be a plain word.
bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// An empty string, or one of nothing but newlines and spaces, comes back empty; "0\n" becomes "0",
// which lets one-word result files be compared as exact text.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Each desktop must measure exactly 640 * scale by 480 * scale, because the whole desktop is
// compared with the scaled snapshot and the window is expected at +0+0.
struct WindowCase {
    const char* name;  // conformance run: fixtures/<name>.png
    const char* base;  // its inputs
    const char* seed;
    const char* char_num;
    int desktop_width, desktop_height, scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowCase.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name << " on " << c.desktop_width << "x" << c.desktop_height;
}

class WindowScreenshot : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowScreenshot, TheWindowShowsTheSnapshotScaledPixelForPixel) {
#if !MATCH_HAVE_WINDOW
    GTEST_SKIP() << "this build has no window backend (built without SDL2)";
#endif
    for (const char* tool : {"xvfb-run", "import", "compare", "xwininfo"}) {
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed; the window is not tested";
    }
    const WindowCase& c = GetParam();
    const std::string dir = t::make_temp_dir();
    // The program gets its inputs and screen.png as bare names and runs with dir as its working
    // directory, so copies must lie there.
    for (const char* ext : {".sup", ".img"}) {
        fs::copy_file(kFixtures + "/" + c.base + ext, dir + "/" + c.base + ext);
    }
    test::RgbImage reference;
    ASSERT_EQ(test::read_png_rgb(kFixtures + "/" + c.name + ".png", reference), "");
    // Written before the command starts, since the script is handed this path.
    ASSERT_TRUE(test::write_png_rgb(dir + "/expected.png", test::scaled(reference, c.scale)));

    const std::string desktop =
        std::to_string(c.desktop_width) + "x" + std::to_string(c.desktop_height);
    // Unsetting the two variables keeps SDL from being steered away from the Xvfb display. The
    // first server number lies in 100 to 20099 by process id, so tests running side by side seldom
    // start at the same one, and -a moves on if it is taken. Paths stand in single quotes and so
    // may not contain one.
    const std::string command =
        "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + t::window_process_sanitizer_options() +
        " xvfb-run -a -n " + std::to_string(100 + getpid() % 20000) + " -s '-screen 0 " + desktop +
        "x24' sh '" + kFixtures + "/window_screenshot.sh' '" + dir + "' '" + dir +
        "/expected.png' 100 '" + t::program_path("sqmatch") +
        "' --display=window --seed=" + c.seed + " --screen=screen.png " + c.base + ".sup " +
        c.char_num + " " + c.base + ".img 64 64 out 4";
    const t::ProcessResult run = t::run_process({"/bin/sh", "-c", command}, {}, dir);
    const std::string program_output = t::read_file(dir + "/stdout");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(trimmed(t::read_file(dir + "/status")), "0") << program_output;

    test::RgbImage shot, snapshot;
    ASSERT_EQ(test::read_png_rgb(dir + "/shot.png", shot), "") << run.out;
    ASSERT_EQ(test::read_png_rgb(dir + "/screen.png", snapshot), "") << program_output;
    // Two separate checks tell the causes apart: the first fails when the drawing differs from the
    // recorded picture, the second when the window shows something other than what was drawn.
    EXPECT_EQ(test::first_difference(snapshot, reference), "") << "the --screen snapshot";
    EXPECT_EQ(test::first_difference(shot, test::scaled(snapshot, c.scale)), "")
        << "the screenshot after " << trimmed(t::read_file(dir + "/tries")) << " tries";
    const std::string windows = t::read_file(dir + "/windows");
    // Scale 2 gives "1280x960+0+0".
    const std::string geometry =
        std::to_string(640 * c.scale) + "x" + std::to_string(480 * c.scale) + "+0+0";
    EXPECT_NE(windows.find("\"sqmatch"), std::string::npos) << "window title\n" << windows;
    EXPECT_NE(windows.find(geometry), std::string::npos) << "window size\n" << windows;
    // Reached only if no ASSERT failed; a failed one returns early and leaves the directory behind
    // to look into.
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowScreenshot,
    ::testing::Values(WindowCase{"glyphs.sq", "glyphs", "99", "10", 640, 480, 1},
                      WindowCase{"speed.sq", "speed", "5", "62", 1280, 960, 2}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
        // Test names may hold only letters, digits and underscores, so base is used instead of
        // name, whose dot would be refused: "glyphs_scale1", "speed_scale2".
        return std::string(info.param.base) + "_scale" + std::to_string(info.param.scale);
    });

}  // namespace
}  // namespace match
