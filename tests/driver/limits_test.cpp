// Input at each size limit runs to a normal end; input one step beyond it is
// refused with its message: frame bytes, ink pixels, support points per
// template and template extent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Four points are few enough to pass the density test against small frames, and the span is far
// below the limit, so these templates never cause a refusal themselves.
const Points kSquare = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};

// A 128 x 128 frame with the first `ink` pixels of rows 0 to 63 set.
std::string frame_with_ink(int ink) {
    // The block holds 64 * 128 = 8192 pixels, one more than the ink limit. A larger ink would make
    // resize add copies of pixel (0, 0) instead of new ink.
    Points pixels = block(0, 0, 64, 128);
    pixels.resize(static_cast<size_t>(ink));
    return packed_frame(128, 128, pixels);
}

// Distinct points in lines of 20: 300 points fill 15 lines and point 300 starts the next at (0,
// 15). The extent stays small, so only the number of points is put to the test.
Points grid_points(int n) {
    Points out;
    for (int i = 0; i < n; ++i) out.emplace_back(i % 20, i / 20);
    return out;
}

struct Case {
    const char* name;
    std::string support;
    std::string image;
    std::vector<std::string> size;  // image_h image_v
    std::string refusal;            // empty: the run ends normally
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages, not
// the long binary strings of the case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Cases come in pairs around one limit, with the other inputs kept small so that no second limit
// interferes. A frame of 1024 x 256 takes 128 * 256 = 32768 bytes. A span counts both end points:
// 0 to 32766 is 32767 units, -16384 to 16383 is 32768.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        // Two records, so cases that use them alone run with fewer templates than the char_num of
        // 3 they pass; that is accepted.
        const std::string squares = support_record(kSquare) + support_record(kSquare);
        const std::string small = packed_frame(16, 16, block(2, 2, 12, 12));  // 4 samples
        return std::vector<Case>{
            // 1208 pixels take 151 bytes a row: 217 rows are 32767 bytes.
            {"FrameOf32767Bytes",
             squares,
             packed_frame(1208, 217, block(100, 600, 12, 12)),
             {"1208", "217"},
             ""},
            {"FrameOf32768Bytes",
             squares,
             packed_frame(1024, 256, block(100, 600, 12, 12)),
             {"1024", "256"},
             "invalid frame size 1024 x 256: a frame takes 32768 bytes; the limit is 32767\n"},
            // 242 samples: the 300-point template passes the density test.
            {"FrameOf8191InkPixels",
             support_record(grid_points(300)) + squares,
             frame_with_ink(8191),
             {"128", "128"},
             ""},
            {"FrameOf8192InkPixels",
             squares,
             frame_with_ink(8192),
             {"128", "128"},
             "frame 0 has 8192 ink pixels; the limit is 8191\n"},
            {"TemplateOf300Points",
             support_record(grid_points(300)) + squares,
             frame_with_ink(4000),
             {"128", "128"},
             ""},
            {"TemplateOf301Points",
             support_record(grid_points(301)) + squares,
             small,
             {"16", "16"},
             "template 0 has 301 support points; the limit is 300\n"},
            {"TemplateSpanning32767Units",
             support_record({{0, 0}, {0, 5}, {0, 10}, {0, 32766}}) + squares,
             small,
             {"16", "16"},
             ""},
            {"TemplateSpanning32768Units",
             support_record({{-16384, 0}, {-16379, 0}, {-16374, 0}, {16383, 0}}) + squares,
             small,
             {"16", "16"},
             "template 0 spans 32768 grid units; the limit is 32767\n"},
        };
    }();
    return all;
}

class Limit : public ::testing::TestWithParam<Case> {};

// Both programs must agree on every limit, so each case runs through both, with a separate report
// for each.
TEST_P(Limit, AtTheLimitRunsBeyondItIsRefused) {
    const Case& c = GetParam();
    const std::string dir = make_temp_dir();
    write_file(dir + "/t.sup", c.support);
    write_file(dir + "/f.img", c.image);
    for (const std::string program : {"sqmatch", "axmatch"}) {
        const std::string report = dir + "/" + program + ".jsonl";
        const ProcessResult r =
            run_process({program_path(program), "--batch", "--display=none", "--report=" + report,
                         dir + "/t.sup", "3", dir + "/f.img", c.size[0], c.size[1], "out", "4"});
        const std::vector<json> lines = report_records(read_file(report));
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << program << ": " << r.out;
            EXPECT_EQ(r.out, "") << program;
            // One frame in the file gives three records: lines[1] is the frame's and the last one
            // closes the report.
            ASSERT_EQ(lines.size(), 3u) << program;
            // Template 0 passes the density test: the limit case is fitted and scored.
            EXPECT_EQ(lines[1].at("templates").at(0).at("accepted"), true) << program;
            EXPECT_EQ(lines.back(), (json{{"end", "normal"}, {"frames", 1}})) << program;
        } else {
            EXPECT_EQ(r.status, 255) << program;
            EXPECT_EQ(r.out, c.refusal) << program;
            // A refused run may leave no record at all; if it left some, the last must say that
            // the run ended in an error.
            if (!lines.empty()) {
                EXPECT_EQ(lines.back().at("end"), "error") << program;
            }
        }
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Programs, Limit, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match
