// mksupport run as a program: the support file it writes reads back
// through the programs' reader with one record per character, its character
// list beside it names them in order, the counts
// its table prints, and every point inside the glyph grid; calibrated
// against frames, every template passes the density test and the median
// points per sample follows the ratio asked for;
// refused inputs give one clear line, a non-zero status and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/text_layout.h"
#include "common/tool_run.h"
#include "frames/frame_bitmaps.h"
#include "frames/labels_file.h"
#include "input/char_names.h"
#include "input/character_list.h"
#include "input/frame_file_writer.h"
#include "input/support_file.h"
#include "state/capacities.h"
#include "templates/density_check.h"

namespace match {
namespace {

using match::testing::read_support_file;

using test::run_tool;
using test::ScratchDir;

// The points column of the table line of each character, in order.
std::vector<int> table_points(const std::string& output) {
    std::vector<int> points;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t code = line.find("(U+");
        if (line.rfind("'", 0) != 0 || code == std::string::npos) continue;
        std::istringstream rest(line.substr(line.find(')', code) + 1));
        int n = -1;
        rest >> n;
        points.push_back(n);
    }
    return points;
}

bool fonts_ready() {
    return test::tool_built("mksupport") && std::filesystem::exists(test::kDejaVuSans);
}

TEST(Mksupport, WritesOneReadableRecordPerCharacter) {
    if (!fonts_ready()) GTEST_SKIP() << "mksupport or DejaVu Sans missing";
    struct Case {
        std::string chars;  // empty: the default list
        size_t count;
    };
    for (const Case& c : {Case{"", 62}, Case{"Qa8", 3}, Case{"\u00E9\u00DF", 2}}) {
        SCOPED_TRACE(c.chars);
        ScratchDir dir;
        std::vector<std::string> args = {test::kDejaVuSans, "-o", dir.file("s.support")};
        if (!c.chars.empty()) args.insert(args.end(), {"--chars", c.chars});
        const auto r = run_tool("mksupport", args);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto records = read_support_file(dir.file("s.support"), int(c.count) + 1);
        ASSERT_EQ(records.size(), c.count + 1);
        EXPECT_EQ(records.back().count, -1) << "more records than characters";
        const auto list = read_character_list(character_list_path(dir.file("s.support")));
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(*list, decode_utf8(c.chars.empty() ? kDefaultChars : c.chars));
        const std::vector<int> printed = table_points(r.output);
        ASSERT_EQ(printed.size(), c.count);
        for (size_t k = 0; k < c.count; ++k) {
            EXPECT_GE(records[k].count, 2) << k;
            EXPECT_LE(records[k].count, kMaxSupport) << k;
            EXPECT_EQ(records[k].count, printed[k]) << k;
            for (const auto& [x, y] : records[k].points) {
                EXPECT_GE(x, 0);
                EXPECT_LE(x, 299);
                EXPECT_GE(y, 0);
                EXPECT_LE(y, 299);
            }
        }
    }
}

TEST(Mksupport, CalibratesTheMedianRatioAgainstGivenFrames) {
    if (!fonts_ready() || !test::tool_built("mkframes") ||
        !std::filesystem::exists(test::kLiberationSerif))
        GTEST_SKIP() << "tools or fonts missing";
    ScratchDir dir;
    const std::string frames = dir.file("serif.frames");
    const std::string chars = "0123456789ABCDEFGHIJ";
    ASSERT_EQ(
        run_tool("mkframes", {"--text", chars, "--font", test::kLiberationSerif, "-o", frames})
            .status,
        0);
    std::vector<double> medians;
    for (double target : {1.6, 2.0, 2.4}) {
        SCOPED_TRACE(target);
        const auto r =
            run_tool("mksupport", {test::kDejaVuSans, "-o", dir.file("s"), "--chars", chars,
                                   "--against", frames, "--ratio", std::to_string(target)});
        ASSERT_EQ(r.status, 0) << r.output;
        const auto records = read_support_file(dir.file("s"), int(chars.size()));
        const auto bitmaps = read_frames(frames, frame_geometry(64, 64));
        const auto labels = read_labels_file(frames + ".labels");
        ASSERT_EQ(bitmaps.size(), chars.size());
        std::vector<double> ratios;
        for (size_t k = 0; k < bitmaps.size(); ++k) {
            const size_t t = chars.find(char(labels[k]));
            ratios.push_back(double(records[t].count) / sample_count(bitmaps[k]));
        }
        std::sort(ratios.begin(), ratios.end());
        EXPECT_GE(ratios.front(), 1.0);  // every template passes sqmatch's test
        EXPECT_LE(ratios.back(), 3.0);
        medians.push_back((ratios[9] + ratios[10]) / 2.0);
    }
    // Where the bounds leave room the median is the target; a lower target
    // is held back by the lower bound rather than given up.
    EXPECT_LE(medians[0], medians[1]);
    EXPECT_LT(medians[1], medians[2]);
    EXPECT_NEAR(medians[2], 2.4, 0.1);
}

TEST(Mksupport, RefusesBadInputsWithOneClearLine) {
    if (!fonts_ready()) GTEST_SKIP() << "mksupport or DejaVu Sans missing";
    ScratchDir dir;
    test::write_bytes(dir.file("not-a-font.ttf"), "just text\n");
    struct Case {
        std::vector<std::string> args;
        std::string expected;  // a fragment of the message
    };
    const std::string out = dir.file("out.support");
    const std::vector<Case> cases = {
        {{dir.file("missing.ttf"), "-o", out}, "missing.ttf"},
        {{dir.file("not-a-font.ttf"), "-o", out}, "not-a-font.ttf"},
        {{test::kDejaVuSans, "-o", out, "--chars", "A\u4E00"}, "U+4E00"},
        {{test::kDejaVuSans, "-o", out, "--chars", "ABA"}, "twice"},
        {{test::kDejaVuSans, "-o", out, "--chars", "A B"}, "U+0020"},
        {{test::kDejaVuSans, "-o", out, "--frame", "600x437"}, "32767"},
        {{test::kDejaVuSans, "-o", out, "--spacing", "25"}, "25"},
        {{test::kDejaVuSans, "-o", dir.file("no/such/dir/s")}, "no/such/dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto r = run_tool("mksupport", c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("mksupport: "), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_EQ(dir.entries().size(), 1u);  // no temporary files left behind
}

}  // namespace
}  // namespace match
