// mksupport --examples run as a program: templates made from labelled
// examples instead of a font. A frames file and a folder of the same
// pictures give the same templates; --example N takes the N-th example of a
// character, as a set of that example alone does; the templates keep the
// examples' sizes relative to each other (or fill the grid with
// --placement each); examples recognise themselves; refusals name the
// missing character or the conflicting inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/raster_fixtures.h"
#include "common/text_layout.h"
#include "common/tool_run.h"
#include "input/frame_file_writer.h"
#include "input/support_file.h"

namespace match {
namespace {

using match::testing::read_support_file;

using test::run_tool;
using test::ScratchDir;

// A binary PGM of the bitmap, ink black on white.
std::string pgm_of(const Bitmap& b) {
    // The header gives columns before rows, then 255 as the largest grey value; one byte per pixel
    // follows, row by row.
    std::string out = "P5\n" + std::to_string(b.cols) + " " + std::to_string(b.rows) + "\n255\n";
    for (uint8_t v : b.ink) out += char(v ? 0 : 255);
    return out;
}

// Shapes of strokes (5 pixels wide unless said) in 64 x 64 frames.
Bitmap bar(int32_t rows, int32_t width = 5) {
    // Centred by whole-number halves: bar(40) covers rows 12 to 51 and, at width 5, columns 30 to
    // 34.
    Bitmap b(64, 64);
    return test::fill(b, 32 - rows / 2, 32 - width / 2, rows, width);
}
Bitmap ring(double outer, double width = 5) {
    // Pixel centres run from 0 to 63, so 31.5 is the exact middle. The stroke is taken inwards
    // from the outer radius: ring(20) lies between radii 15 and 20.
    Bitmap b(64, 64);
    return test::ring(b, 31.5, 31.5, outer - width, outer);
}
Bitmap ell() {
    Bitmap b(64, 64);
    // The upright covers rows 8 to 55 and the foot rows 51 to 55, both from column 12, so they
    // share a 5 x 5 corner and end on the same bottom row.
    test::fill(b, 8, 12, 48, 5);
    return test::fill(b, 51, 12, 5, 36);
}

// Each character of labels goes on a line of its own beside the frame at the same position, so the
// string needs one character per frame; '?' marks a frame without a label.
void write_frames(const std::string& path, const std::vector<Bitmap>& frames,
                  const std::string& labels) {
    std::vector<uint8_t> bytes;
    for (const Bitmap& f : frames) append_frame(bytes, frame_geometry(64, 64), f.ink);
    test::write_bytes(path, std::string(bytes.begin(), bytes.end()));
    std::string text;
    for (char c : labels) text += std::string(1, c) + "\n";
    test::write_bytes(path + ".labels", text);
}

// Extent of a template in grid units: its larger side.
int extent(const TemplateRecord& r) {
    // The starting bounds lie outside the grid, so the first point replaces all four. The high
    // ones start at -1, which relies on coordinates not being negative. A record without points
    // would give a large negative extent, so callers pass fitted templates only.
    int lo_x = 1 << 20, hi_x = -1, lo_y = 1 << 20, hi_y = -1;
    for (const auto& [x, y] : r.points) {
        lo_x = std::min<int>(lo_x, x), hi_x = std::max<int>(hi_x, x);
        lo_y = std::min<int>(lo_y, y), hi_y = std::max<int>(hi_y, y);
    }
    // Both end points count: points from 10 to 40 along the longer side give 31.
    return std::max(hi_x - lo_x, hi_y - lo_y) + 1;
}

bool ready() {
    return test::tool_built("mksupport");
}

TEST(ExampleTemplates, AFramesFileAndAFolderOfTheSamePicturesGiveTheSameTemplates) {
    if (!ready() || !test::tool_built("mkframes")) GTEST_SKIP() << "tools not built";
    ScratchDir dir;
    const std::vector<Bitmap> shapes = {bar(40), ring(20), ell()};
    write_frames(dir.file("x.frames"), shapes, "IOL");
    std::filesystem::create_directory(dir.file("pictures"));
    // The order follows shapes and "IOL". The three names cover a bare character, a numbered one
    // and one with a word after an underscore; each must be read as its first character.
    const char* names[] = {"I.pgm", "O-1.pgm", "L_first.pgm"};
    for (size_t k = 0; k < shapes.size(); ++k)
        test::write_bytes(dir.file("pictures/") + names[k], pgm_of(shapes[k]));
    test::write_bytes(dir.file("pictures/notes.pgm"), pgm_of(ring(10)));  // not a label: left out

    const auto from_frames = run_tool("mksupport", {"--examples", dir.file("x.frames"), "--chars",
                                                    "IOL", "--spacing", "12", "-o", dir.file("a")});
    ASSERT_EQ(from_frames.status, 0) << from_frames.output;
    const auto from_folder = run_tool("mksupport", {"--examples", dir.file("pictures"), "--chars",
                                                    "IOL", "--spacing", "12", "-o", dir.file("b")});
    ASSERT_EQ(from_folder.status, 0) << from_folder.output;
    // The whole files are compared byte for byte, so the order of the records must also follow
    // --chars and not the order in which the folder is listed.
    EXPECT_EQ(test::read_bytes(dir.file("a")), test::read_bytes(dir.file("b")));
    // One record more than the three characters is asked for; the fourth coming back with count -1
    // shows that the file holds no further template.
    const auto records = read_support_file(dir.file("a"), 4);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].count, -1) << "one record per character";
    for (int k = 0; k < 3; ++k) EXPECT_GE(records[size_t(k)].count, 2) << k;
}

TEST(ExampleTemplates, TheNthExampleGivesTheTemplateOfThatExampleAlone) {
    if (!ready()) GTEST_SKIP() << "mksupport not built";
    ScratchDir dir;
    // Two examples of 'A' (a ring, then an L) and one of 'B' (a bar).
    write_frames(dir.file("all.frames"), {ring(24), bar(50), ell()}, "ABA");
    // Each N is paired with the frames that should give the same result by themselves. 'A' has the
    // ring first and the L second, so N = 1 picks the ring and N = 2 the L; N = 3 is past the end
    // and falls back to the last, again the L. 'B' is the same bar throughout.
    const std::vector<std::pair<std::string, std::vector<Bitmap>>> alone = {
        {"1", {ring(24), bar(50)}}, {"2", {ell(), bar(50)}}, {"3", {ell(), bar(50)}}};
    for (const auto& [n, frames] : alone) {
        SCOPED_TRACE("example " + n);
        write_frames(dir.file("one.frames"), frames, "AB");
        // Both runs fix the spacing at 10, so the comparison below turns on which example was
        // picked and not on how a spacing would be chosen.
        const auto r1 =
            run_tool("mksupport", {"--examples", dir.file("all.frames"), "--chars", "AB",
                                   "--example", n, "--spacing", "10", "-o", dir.file("n.support")});
        ASSERT_EQ(r1.status, 0) << r1.output;
        const auto r2 =
            run_tool("mksupport", {"--examples", dir.file("one.frames"), "--chars", "AB",
                                   "--spacing", "10", "-o", dir.file("1.support")});
        ASSERT_EQ(r2.status, 0) << r2.output;
        EXPECT_EQ(test::read_bytes(dir.file("n.support")), test::read_bytes(dir.file("1.support")));
        // B has one example: every N takes it (its last), and says so.
        EXPECT_EQ(r1.output.find("'B' (U+0042) has 1 examples") != std::string::npos, n != "1")
            << r1.output;
    }
}

TEST(ExampleTemplates, SizesStayRelativeUnlessEachFillsTheGrid) {
    if (!ready()) GTEST_SKIP() << "mksupport not built";
    ScratchDir dir;
    // Each small shape is its big one at half the size, strokes too.
    write_frames(dir.file("x.frames"), {ring(28, 8), ring(14, 4), bar(56, 8), bar(28, 4)}, "OoIi");
    struct Case {
        const char* placement;
        bool relative;
    };
    // With "set" one scale serves all the examples, so a half-size shape stays half as large; with
    // "each" every example is scaled to the grid by itself and the two sizes come out alike.
    for (const Case& c : {Case{"set", true}, Case{"each", false}}) {
        SCOPED_TRACE(c.placement);
        const auto r = run_tool("mksupport", {"--examples", dir.file("x.frames"), "--chars", "OoIi",
                                              "--placement", c.placement, "-o", dir.file("s")});
        ASSERT_EQ(r.status, 0) << r.output;
        const auto t = read_support_file(dir.file("s"), 4);
        ASSERT_EQ(t.size(), 4u);
        // The characters are given as "OoIi", so templates 0 and 2 are the large shapes and the
        // one after each is its half-size copy. Halving the stroke along with the shape keeps the
        // skeleton's share of the box equal, which is why the ratios are so near 0.5 and 1.
        for (size_t big : {0u, 2u}) {
            const double small_over_big = double(extent(t[big + 1])) / extent(t[big]);
            if (c.relative)
                EXPECT_NEAR(small_over_big, 0.5, 0.06) << big;
            else
                EXPECT_NEAR(small_over_big, 1.0, 0.04) << big;
        }
        // The largest fills the grid less the stroke, which the skeleton
        // keeps half of from each edge: 296 x (1 - 8 / 56) units.
        EXPECT_NEAR(std::max(extent(t[0]), extent(t[2])), 296.0 * (1.0 - 8.0 / 56.0), 6.0);
    }
}

TEST(ExampleTemplates, ExamplesOfDistinctShapesRecogniseThemselves) {
    if (!ready() || !test::tool_built("mkframes") ||
        !std::filesystem::exists(test::kLiberationSerif))
        GTEST_SKIP() << "tools or Liberation Serif missing";
    ScratchDir dir;
    // The same string orders the frames and the templates, so frame k should be matched by
    // template k; the count of right answers below depends on this.
    const std::string chars = "0147ACHLTVZ";
    ASSERT_EQ(run_tool("mkframes", {"--text", chars, "--font", test::kLiberationSerif, "-o",
                                    dir.file("x.frames")})
                  .status,
              0);
    ASSERT_EQ(run_tool("mksupport",
                       {"--examples", dir.file("x.frames"), "--chars", chars, "-o", dir.file("s")})
                  .status,
              0);
    for (const char* program : {"sqmatch", "axmatch"}) {
        SCOPED_TRACE(program);
        const std::string report = dir.file(std::string(program) + ".jsonl");
        // Run through the shell and not run_tool, so that the program's own output can be
        // discarded; the results are read from the report. The seed is fixed.
        const std::string command =
            std::string(MATCH_BINARY_DIR) + "/" + program +
            " --batch --display=none --seed=1 --weights=3,3,3,0,0,0,1,1,1 --report=" + report +
            " " + dir.file("s") + " " + std::to_string(chars.size()) + " " + dir.file("x.frames") +
            " 64 64 " + dir.file("out") + " 4 > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        int right = 0, frames = 0;
        std::istringstream lines(test::read_bytes(report));
        for (std::string line; std::getline(lines, line);) {
            // The report may hold lines of other kinds; only those that open with the frame key
            // are counted.
            if (line.rfind("{\"frame\":", 0) != 0) continue;
            const size_t at = line.find("\"candidates\":[");
            ASSERT_NE(at, std::string::npos);
            // The text searched for is 14 characters long, so stoi starts just after the bracket
            // and reads the first candidate's index, stopping at the first character that is not a
            // digit. It is right when it equals the number of frame lines read so far. An empty
            // list would make stoi throw, which fails the test.
            right += std::stoi(line.substr(at + 14)) == frames;
            ++frames;
        }
        EXPECT_EQ(frames, int(chars.size()));
        // Two misses are allowed: with 11 characters, at least 9 must come first in their own
        // frame.
        EXPECT_GE(right, frames - 2) << "of " << frames;
    }
}

TEST(ExampleTemplates, RefusalsNameWhatIsWrong) {
    if (!ready()) GTEST_SKIP() << "mksupport not built";
    ScratchDir dir;
    // The bar is labelled '?', so 'O' is the only character with an example here.
    write_frames(dir.file("x.frames"), {ring(20), bar(40)}, "O?");
    std::filesystem::create_directory(dir.file("empty"));
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string out = dir.file("out.support");
    // Without --chars the default characters are wanted, and '0' is the one reported missing. The
    // last case has a usable example of 'O' and fails on its number alone, since examples are
    // counted from 1.
    const std::vector<Case> cases = {
        {{"--examples", dir.file("x.frames"), "--chars", "OI", "-o", out}, "no example of 'I'"},
        {{"--examples", dir.file("x.frames"), "-o", out}, "no example of '0'"},
        {{test::kDejaVuSans, "--examples", dir.file("x.frames"), "-o", out}, "not both"},
        {{"-o", out}, "give a font or --examples"},
        {{"--examples", dir.file("missing.frames"), "-o", out}, "missing.frames"},
        {{"--examples", dir.file("x.frames"), "--chars", "O", "--example", "0", "-o", out},
         "--example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto r = run_tool("mksupport", c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        // All cases name the same output path, so a refused run must leave nothing there; a file
        // left by one case would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const auto folder = run_tool("mksupport", {"--examples", dir.file("empty"), "-o", out});
    EXPECT_NE(folder.status, 0);
    // Which message appears depends on whether the tool was built with Leptonica to read images;
    // either counts as a proper refusal.
    EXPECT_TRUE(folder.output.find("no image named by its character") != std::string::npos ||
                folder.output.find("needs Leptonica") != std::string::npos)
        << folder.output;
}

}  // namespace
}  // namespace match
