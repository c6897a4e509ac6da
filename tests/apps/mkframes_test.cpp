// mkframes run as a program: frames made from small known bitmaps are
// byte-exact (centred, whole-factor scaling, rows of ceil(cols / 8) bytes,
// leftmost pixel in bit 7); a rendered line of text is cut into its
// characters in reading order; refused inputs give one clear line, a
// non-zero status and no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "common/text_layout.h"
#include "common/tool_run.h"
#include "image/png_writing.h"

namespace match {
namespace {

using test::run_tool;
using test::ScratchDir;

// A binary PGM of the bitmap, ink black on white.
std::string pgm_of(const Bitmap& b) {
    std::string out = "P5\n" + std::to_string(b.cols) + " " + std::to_string(b.rows) + "\n255\n";
    for (uint8_t v : b.ink) out += char(v ? 0 : 255);
    return out;
}

// The expected frame: glyph scaled by a whole factor, centred, then packed
// row by row, bit 7 of each byte the leftmost pixel.
std::string packed_frame(const Bitmap& glyph, int factor, int cols, int rows) {
    const int gr = glyph.rows * factor, gc = glyph.cols * factor;
    const int top = (rows - gr) / 2, left = (cols - gc) / 2;
    const int row_bytes = (cols + 7) / 8;
    std::string out(size_t(row_bytes * rows), '\0');
    for (int r = 0; r < gr; ++r)
        for (int c = 0; c < gc; ++c)
            if (glyph.at(r / factor, c / factor)) {
                const int x = left + c;
                out[size_t((top + r) * row_bytes + x / 8)] |= char(1 << (7 - x % 8));
            }
    return out;
}

const Bitmap kNine = test::from_rows({
    "..#####..",
    ".##...##.",
    "##.....##",
    ".##...###",
    "..####.##",
    "......##.",
    ".....##..",
    "....##...",
    "...##....",
    "..##.....",
});  // 9 columns, 10 rows

const Bitmap kSmall = test::from_rows({
    "##.#",
    "#..#",
    ".##.",
    "#..#",
    "####",
});  // 4 columns, 5 rows

TEST(Mkframes, FramesFromKnownBitmapsAreByteExact) {
    if (!test::tool_built("mkframes")) GTEST_SKIP() << "mkframes not built";
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, const Bitmap*>> images;
        std::string frame;
        int cols, rows;
        std::vector<int> factors;  // per image
    };
    const std::vector<Case> cases = {
        {"one to one", {{"9.pgm", &kNine}}, "13x14", 13, 14, {1}},  // room 9 x 10
        {"doubled", {{"b.pgm", &kSmall}}, "13x14", 13, 14, {2}},    // room 9 x 10: factor 2
        {"a set at one factor", {{"9.pgm", &kNine}, {"s.pgm", &kSmall}}, "22x24", 22, 24, {2, 2}},
        {"wide rows", {{"x.pgm", &kSmall}}, "20x9", 20, 9, {1}},  // room 16 x 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::vector<std::string> args = {"-o", dir.file("f"), "--frame", c.frame};
        std::string expected, labels;
        for (size_t i = 0; i < c.images.size(); ++i) {
            test::write_bytes(dir.file(c.images[i].first), pgm_of(*c.images[i].second));
            args.push_back(dir.file(c.images[i].first));
            expected += packed_frame(*c.images[i].second, c.factors[i], c.cols, c.rows);
            labels += c.images[i].first.substr(0, 1) + "\n";
        }
        const auto r = run_tool("mkframes", args);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(test::read_bytes(dir.file("f")), expected);
        EXPECT_EQ(test::read_bytes(dir.file("f.labels")), labels);
    }
}

TEST(Mkframes, ALineOfTextIsCutIntoItsCharactersInReadingOrder) {
    if (!test::tool_built("mkframes") || !std::filesystem::exists(test::kDejaVuSans))
        GTEST_SKIP() << "mkframes or DejaVu Sans missing";
    const FontFace font(test::kDejaVuSans);
    const std::string text = "Hij 0Oq\nfig 81";
    const test::LaidOut l = test::lay_out(font, text, 48.0);
    RgbImage img(l.page.rows, l.page.cols, 0xFF);
    for (int32_t r = 0; r < l.page.rows; ++r)
        for (int32_t c = 0; c < l.page.cols; ++c)
            if (l.page.at(r, c)) img.put(r, c, 0x101010);
    ScratchDir dir;
    const std::vector<uint8_t> png = encode_png(img);
    test::write_bytes(dir.file("line.png"), std::string(png.begin(), png.end()));

    const auto r = run_tool("mkframes", {"--segment", dir.file("line.png"), "-o", dir.file("f"),
                                         "--label-text", text, "--labels-file", dir.file("l")});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(test::read_bytes(dir.file("f")).size(), l.boxes.size() * 512);
    EXPECT_EQ(test::read_bytes(dir.file("l")), "H\ni\nj\n0\nO\nq\nf\ni\ng\n8\n1\n");
    // Where each line of the page ends: six characters, then five.
    EXPECT_EQ(test::read_bytes(dir.file("f.lines")), "6\n5\n");

    // Frames in reading order: the frames of the line match frames of the
    // characters cut one per image, in the order of the text.
    std::vector<std::string> args = {"-o", dir.file("g")};
    for (size_t i = 0; i < l.boxes.size(); ++i) {
        const Box& b = l.boxes[i];
        Bitmap one(b.rows() + 4, b.cols() + 4);
        for (int32_t y = 0; y < b.rows(); ++y)
            for (int32_t x = 0; x < b.cols(); ++x)
                one.set(y + 2, x + 2, l.page.at(b.top + y, b.left + x));
        const std::string name = dir.file(std::to_string(i) + "-char.pgm");
        test::write_bytes(name, pgm_of(one));
        args.push_back(name);
    }
    ASSERT_EQ(run_tool("mkframes", args).status, 0);
    EXPECT_EQ(test::read_bytes(dir.file("f")), test::read_bytes(dir.file("g")));
    // One image per character has no lines; a layout left from the page is taken away.
    EXPECT_FALSE(std::filesystem::exists(dir.file("g.lines")));
    args[1] = dir.file("f");
    ASSERT_EQ(run_tool("mkframes", args).status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.lines")));
}

TEST(Mkframes, RefusesBadInputsWithOneClearLine) {
    if (!test::tool_built("mkframes")) GTEST_SKIP() << "mkframes not built";
    ScratchDir dir;
    test::write_bytes(dir.file("garbage.png"), "\x89PNG but not really");
    test::write_bytes(dir.file("blank.pgm"), pgm_of(Bitmap(5, 5)));
    test::write_bytes(dir.file("huge.pgm"), "P5\n20000 20000\n255\n");
    test::write_bytes(dir.file("ok.pgm"), pgm_of(kSmall));
    const std::string out = dir.file("out.frames");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{dir.file("missing.png")}, "missing.png"},
        {{dir.file("garbage.png")}, "garbage.png"},
        {{dir.file("blank.pgm")}, "no ink"},
        {{dir.file("huge.pgm")}, "100000000"},
        {{dir.file("ok.pgm"), "--frame", "600x437"}, "32775"},
        {{dir.file("ok.pgm"), "--frame", "64by64"}, "COLSxROWS"},
        {{dir.file("ok.pgm"), "--threshold", "300"}, "'300'"},
        {{dir.file("ok.pgm"), "--label-text", "ab"}, "2 characters"},
        {{"--text", "AB"}, "--font"},
        {{"--text", "A\u4E00", "--font", test::kDejaVuSans}, "U+4E00"},
        {{}, "no input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out});
        const auto r = run_tool("mkframes", args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".labels"));
    }
    EXPECT_EQ(dir.entries().size(), 4u);  // the inputs only
}

}  // namespace
}  // namespace match
