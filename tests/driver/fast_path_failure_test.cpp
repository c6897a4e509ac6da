// Runs that stop on a failure end as the serial run ends, however far the
// threads have read and scored ahead: the first failure in serial order
// gives the message, the exit status and the report's last frame.
#include <gtest/gtest.h>

#include "fast_path_runs.h"

namespace match {
namespace {

using namespace match::testing;

constexpr int kSide = 100;  // 10000 pixels: a frame can pass the ink limit

// Frames: "m" many samples, "o" one sample, "0" no ink, "x" beyond the ink limit.
std::string frames(const std::string& kinds) {
    std::string img;
    for (const char k : kinds) {
        Points ink;
        if (k == 'm') {
            for (int r = 10; r < 90; r += 6) ink.emplace_back(r, 50);
            for (int c = 10; c < 90; c += 6) ink.emplace_back(50, c);
        } else if (k == 'o') {
            ink.emplace_back(40, 60);
        } else if (k == 'x') {
            ink = block(0, 0, kSide, kSide);
        }
        img += packed_frame(kSide, kSide, ink);
    }
    return img;
}

struct StopCase {
    const char* name;
    std::string sup;
    int char_num;
    std::string kinds;
    const char* message;  // a part of the stop's message
    int frames_shown;     // before the stop
};

TEST(FastPathFailure, TheFirstFailureInSerialOrderEndsTheRun) {
    // A straight stroke of 40 points, step 3: accepted for the many-sample frames.
    Points stroke;
    for (int i = 0; i < 40; ++i) stroke.emplace_back(100, 3 * i);
    const std::string ok = support_record(stroke);
    const std::string single = support_record({{7, 7}});  // fitted to one sample; no neighbours
    std::string too_many = word(301);
    const StopCase cases[] = {
        {"refused record", ok + ok + too_many, 3, "0mmm", "301", 0},
        {"topology divides by zero", ok + single + ok, 3, "mmmommm", "divide by 0", 3},
        {"ink limit", ok + ok + ok, 3, "mmmxmm", "ink pixels", 3},
        {"divide by zero before the ink limit", ok + single + ok, 3, "mmommxm", "divide by 0", 2},
        {"ink limit before divide by zero", ok + single + ok, 3, "mmxmom", "ink pixels", 2},
    };
    for (const StopCase& k : cases) {
        RunFiles files;
        files.side = kSide;
        files.char_num = k.char_num;
        write_file(files.sup, k.sup);
        write_file(files.img, frames(k.kinds));
        for (const char* program : {"sqmatch", "axmatch"}) {
            const RunResult reference =
                files.run(program, {"--batch", "--path=reference", "--threads=1"});
            EXPECT_EQ(reference.status, 255) << k.name << " " << program;
            EXPECT_NE(reference.out.find(k.message), std::string::npos) << k.name << " " << program;
            const std::string end =
                "{\"end\":\"error\",\"frames\":" + std::to_string(k.frames_shown) + ",";
            EXPECT_NE(reference.report.find(end), std::string::npos) << k.name << " " << program;
            for (const char* threads : {"--threads=1", "--threads=2", "--threads=7"}) {
                EXPECT_EQ(files.run(program, {"--batch", "--path=fast", threads}), reference)
                    << k.name << " " << program << " " << threads;
            }
        }
    }
}

}  // namespace
}  // namespace match
