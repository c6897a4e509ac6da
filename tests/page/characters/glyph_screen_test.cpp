// The glyph screen: the bundled network gives exactly the scores its
// training's NumPy reference (the same sums in the same order, in float)
// wrote for a few frames, its probabilities sum to one and are the same on every call and
// thread; a file that is short, of another version, inconsistent in its
// sizes or altered in a byte is refused with a message naming it.
#include "page/characters/glyph_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";
const std::string kFixture =
    std::string(MATCH_SOURCE_DIR) + "/tests/page/characters/glyph_screen.fixture";

// The size of 64 by 64 matches the 4096 pixels that fixture() unpacks for each frame.
struct FixtureFrame {
    Bitmap frame{64, 64};
    ScreenPlace place{};
    std::vector<float> scores;
};

// Leading lines with # are skipped; the next one gives the number of frames and of classes. Then
// each frame has a line with its pixels in hex, its place values and one score per class. If the
// file cannot be opened the result is empty, so callers check the size before they loop.
std::vector<FixtureFrame> fixture() {
    std::ifstream in(kFixture);
    std::string line;
    // The empty body is intended: the loop ends with the first line that is no comment still in
    // line, ready to be parsed as the header.
    while (std::getline(in, line) && line.starts_with("#")) {
    }
    std::istringstream head(line);
    size_t frames = 0, classes = 0;
    head >> frames >> classes;
    std::vector<FixtureFrame> out;
    for (size_t k = 0; k < frames && std::getline(in, line); ++k) {
        std::istringstream row(line);
        std::string hex;
        row >> hex;
        FixtureFrame f;
        for (size_t i = 0; i < 4096 && i / 4 < hex.size(); ++i) {
            const int digit = std::stoi(hex.substr(i / 4, 1), nullptr, 16);
            // Each hex digit holds four pixels, the first in its highest bit. Pixel 5 is in digit
            // 1, at shift 3 - 1 = 2.
            f.frame.ink[i] = uint8_t((digit >> (3 - i % 4)) & 1);
        }
        for (float& v : f.place) row >> v;
        f.scores.resize(classes);
        for (float& v : f.scores) row >> v;
        out.push_back(f);
    }
    return out;
}

std::vector<char> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the message with which the reader refuses these bytes, or an empty string if it accepts
// them. Each call writes the same temporary path and removes it again on both ways out.
std::string refusal(const std::vector<char>& bytes) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "glyph-screen-test.screen").string();
    {
        // The inner block closes the stream, so that all bytes are in the file before it is read
        // back.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    try {
        read_glyph_screen(path);
    } catch (const std::runtime_error& e) {
        std::filesystem::remove(path);
        return e.what();
    }
    std::filesystem::remove(path);
    return {};
}

TEST(GlyphScreen, GivesTheScoresOfItsTrainingsReference) {
    const GlyphScreen screen = read_glyph_screen(kData + "/glyph.screen");
    const std::vector<FixtureFrame> frames = fixture();
    // Without this an absent or empty fixture would let the loop pass with nothing compared.
    ASSERT_GE(frames.size(), 8u);
    // One workspace serves all frames in turn, so scores that depended on what an earlier frame
    // left in it would differ from the reference.
    ScreenWorkspace ws;
    for (const FixtureFrame& f : frames) {
        const std::vector<float> got = screen_scores(screen, f.frame, f.place, ws);
        ASSERT_EQ(got.size(), f.scores.size());
        // The reference sums the same terms in the same order in float, and
        // the fixture writes each score with nine digits: bit for bit.
        for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], f.scores[k]) << k;
    }
}

TEST(GlyphScreen, ProbabilitiesSumToOneAndRepeatOnAnyThread) {
    const GlyphScreen screen = read_glyph_screen(kData + "/glyph.screen");
    const std::vector<FixtureFrame> frames = fixture();
    ASSERT_FALSE(frames.empty());
    ScreenWorkspace ws;
    std::vector<std::vector<float>> first;
    for (const FixtureFrame& f : frames) {
        first.push_back(screen_probabilities(screen, f.frame, f.place, ws));
        double total = 0.0;
        // Added up in double, which leaves the tolerance below to the rounding of the float
        // probabilities themselves.
        for (float p : first.back()) total += p;
        EXPECT_NEAR(total, 1.0, 1e-5);
    }
    std::vector<std::vector<float>> other(frames.size());
    std::thread t([&] {
        ScreenWorkspace own;
        // Counts down to 0 without wrapping the unsigned index, as the test comes before the
        // decrement. The reverse order gives this workspace a different past from the first one,
        // so any dependence on earlier frames would show. The slots in other exist already, and
        // they are read only after the join.
        for (size_t i = frames.size(); i-- > 0;)
            other[i] = screen_probabilities(screen, frames[i].frame, frames[i].place, own);
    });
    t.join();
    EXPECT_EQ(first, other);
}

TEST(GlyphScreen, NamesItsCharactersAndNotOne) {
    const GlyphScreen screen = read_glyph_screen(kData + "/glyph.screen");
    EXPECT_EQ(screen.side, 32u);
    ASSERT_EQ(screen.classes(), 63u);
    EXPECT_EQ(screen.labels.front(), U'0');
    // The class for a frame that is not one character comes last, at index 62, after the 62
    // characters.
    EXPECT_EQ(screen.labels.back(), kNotOneChar);
    EXPECT_TRUE(screen.digest.starts_with("fnv1a64:"));
}

TEST(GlyphScreen, RefusesABrokenFile) {
    const std::vector<char> good = bytes_of(kData + "/glyph.screen");
    ASSERT_GT(good.size(), 1000u);
    // The unchanged bytes must pass first; otherwise the refusals below could come from writing
    // and reading the copy and not from the change made to it.
    EXPECT_EQ(refusal(good), "");
    std::vector<char> shorter(good.begin(), good.end() - 9);
    EXPECT_NE(refusal(shorter).find("ends early"), std::string::npos) << refusal(shorter);
    std::vector<char> longer = good;
    longer.push_back(0);
    EXPECT_NE(refusal(longer).find("after the digest"), std::string::npos);
    std::vector<char> version = good;
    // The message must speak of the version, not of a digest that fails to match, so a file of
    // another version is recognised as such.
    version[8] = 9;
    EXPECT_NE(refusal(version).find("version 9"), std::string::npos);
    std::vector<char> magic = good;
    magic[0] = 'X';
    EXPECT_NE(refusal(magic).find("not a glyph screen"), std::string::npos);
    std::vector<char> classes = good;
    classes[20] = char(classes[20] + 1);  // one class more than the last layer gives
    // The temporary file's name is written with hyphens, so these words with a space have to come
    // from the message itself and not from the path in it.
    EXPECT_NE(refusal(classes).find("glyph screen"), std::string::npos);
    std::vector<char> weight = good;
    // Flips the lowest bit of one byte in the middle. The length stays the same, so it takes the
    // comparison with the digest to notice it.
    weight[good.size() / 2] = char(weight[good.size() / 2] ^ 0x01);
    EXPECT_NE(refusal(weight).find("does not match"), std::string::npos) << refusal(weight);
    EXPECT_NE(refusal({}).find("glyph screen"), std::string::npos);
}

TEST(GlyphScreen, ShrinksAFrameToTheShareOfInkOfEachBlock) {
    Bitmap frame(64, 64);
    frame.set(0, 0);
    frame.set(0, 1);
    frame.set(1, 1);
    frame.set(63, 63);
    // From 64 to 32 a side, each value covers 2 by 2 pixels. The first block has three of its four
    // set, 0.75, and the last has one, 0.25; the block beside the first is blank. These shares are
    // exact in float.
    const std::vector<float> in = screen_input(frame, 32);
    ASSERT_EQ(in.size(), 1024u);
    EXPECT_EQ(in[0], 0.75f);
    EXPECT_EQ(in[1023], 0.25f);
    EXPECT_EQ(in[1], 0.0f);
}

TEST(GlyphScreen, PlaceIsInCapHeights) {
    CharPlace p;
    p.top = 20.0;
    p.bottom = -1.0;
    p.cols = 10.0;
    p.rows = 21.0;
    p.x_height = 14.0;
    p.cap_height = 20.0;
    p.dot_above = true;
    // Lengths are divided by the cap height of 20: the bottom at -1 becomes -0.05, 21 rows become
    // 1.05 and the x-height of 14 becomes 0.7. Values such as 0.05 have no exact float, hence the
    // comparisons with a small tolerance.
    const ScreenPlace f = screen_place(p);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], -0.05f);
    EXPECT_FLOAT_EQ(f[2], 0.5f);
    EXPECT_FLOAT_EQ(f[3], 1.05f);
    EXPECT_FLOAT_EQ(f[4], 0.7f);
    EXPECT_EQ(f[5], 1.0f);
    EXPECT_EQ(f[6], 1.0f);
}

}  // namespace
}  // namespace match
