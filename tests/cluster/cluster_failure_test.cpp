// A run that fails in the middle fails in a cluster as it does serially:
// the first failing frame's message on standard output, status 255, and a
// report holding the frames before it and the same error record, whichever
// process met the failure and whatever it was doing with later frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cluster/cluster_runs.h"
#include "common/fixture_files.h"
#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

// A template of many points, fitted against the big frames below.
Points lattice(int rows, int cols, int pitch) {
    Points out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) out.emplace_back(r * pitch, c * pitch);
    return out;
}

// Four points too far apart to be neighbours: fitted only against a frame of
// 2 to 4 samples, where its topology divides by zero.
const Points kLoneCorners = {{0, 0}, {0, 30}, {30, 0}, {30, 30}};

std::string frames(int w, int h, const std::vector<Points>& inks) {
    std::string out;
    for (const Points& ink : inks) out += packed_frame(w, h, ink);
    return out;
}

struct Case {
    const char* what;
    const char* program;
    std::string support, img;
    std::vector<std::string> args;  // positional, after the two files
    int frames_before = 0;          // frame records the serial report holds
};

std::vector<Case> failing_runs() {
    const Points big = block(4, 4, 40, 40), other = block(10, 2, 30, 50);
    std::vector<Points> before_small;
    for (int i = 0; i < 9; ++i) before_small.push_back(i % 3 == 2 ? Points{} : i % 2 ? big : other);
    std::vector<Points> divide = before_small;
    divide.push_back(block(2, 2, 12, 12));  // 4 samples
    divide.push_back(big);
    divide.push_back(other);
    std::vector<Points> ink = before_small;
    ink.push_back(block(0, 0, 64, 128));  // 8192 ink pixels
    ink.push_back(big);
    const std::string sup = support_record(lattice(8, 8, 10)) + support_record(kLoneCorners) +
                            support_record(lattice(5, 9, 8));
    Points many;
    for (int i = 0; i < 301; ++i) many.emplace_back(i % 30, i / 30);
    const std::string oversized = support_record(lattice(8, 8, 10)) + support_record(many);
    const std::vector<std::string> small = {"64", "64", "out", "4"};
    return {
        {"divide by zero", "sqmatch", sup, frames(64, 64, divide), small, 6},
        {"divide by zero", "axmatch", sup, frames(64, 64, divide), small, 6},
        {"ink limit", "sqmatch", sup, frames(128, 128, ink), {"128", "128", "out", "4"}, 6},
        {"ink limit", "axmatch", sup, frames(128, 128, ink), {"128", "128", "out", "6"}, 6},
        {"oversized template", "sqmatch", oversized, frames(64, 64, {{}, {}, {}, big, other}),
         small, 0},
    };
}

TEST(ClusterFailure, EndsAsTheSerialRunEnds) {
    SKIP_WITHOUT_CLUSTER();
    for (const Case& c : failing_runs()) {
        const std::string dir = make_temp_dir();
        write_file(dir + "/t.sup", c.support);
        write_file(dir + "/f.img", c.img);
        const std::string char_num = "3";
        std::vector<std::string> tail = {"t.sup", char_num, "f.img"};
        tail.insert(tail.end(), c.args.begin(), c.args.end());
        std::vector<std::string> serial = {"--batch", "--display=none", "--seed=11",
                                           "--report=s.jsonl"};
        std::vector<std::string> cluster = {"--batch", "--seed=11", "--threads=2",
                                            "--report=c.jsonl"};
        serial.insert(serial.end(), tail.begin(), tail.end());
        cluster.insert(cluster.end(), tail.begin(), tail.end());
        const std::string label = std::string(c.program) + ", " + c.what;
        const ProcessResult s = run_serial(c.program, serial, dir);
        ASSERT_EQ(s.status, 255) << label << ": the serial run must fail\n" << s.out;
        const std::string expected = read_file(dir + "/s.jsonl");
        ASSERT_NE(expected.find("\"end\":\"error\""), std::string::npos) << label;
        ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), c.frames_before + 2) << label;
        for (const int processes : {3, 4}) {
            const ProcessResult m = run_cluster(processes, c.program, cluster, dir);
            EXPECT_EQ(m.status, 255) << label << ", " << processes << " processes";
            EXPECT_EQ(m.out, s.out) << label << ", " << processes << " processes";
            EXPECT_EQ(read_file(dir + "/c.jsonl"), expected) << label << ", " << processes;
        }
    }
}

}  // namespace
}  // namespace match
