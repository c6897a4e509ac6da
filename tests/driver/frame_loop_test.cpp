// The frame loop as users see it: which frames are recognised, how the run
// ends with keys from a pipe, and a tiny run whose every value is worked out
// by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

struct TinyRun {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";

    // Template 0: two points ten columns apart, far from the grid origin, so
    // no sample ever finds a winner and nothing moves; template 1 has too
    // many points for one sample; template 2 has none.
    TinyRun() {
        write_file(sup, support_record({{100, 100}, {100, 110}}) +
                            support_record({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}) + word(0));
    }

    ProcessResult run(const std::string& program, std::vector<std::string> options,
                      const std::string& keys = {}) const {
        std::vector<std::string> argv = {program_path(program), "--display=none", "--seed=3",
                                         "--report=" + dir + "/r.jsonl"};
        argv.insert(argv.end(), options.begin(), options.end());
        for (const std::string& a : {sup, std::string("3"), img, std::string("16"),
                                     std::string("16"), std::string("out"), std::string("4")}) {
            argv.push_back(a);
        }
        return run_process(argv, keys, dir);
    }
    std::vector<json> report() const { return report_records(read_file(dir + "/r.jsonl")); }
};

TEST(FrameLoop, HandWorkedOneSampleRun) {
    // One ink pixel at (5, 7). Template 0's weights are (0, -5/11) and
    // (0, 5/11) as floats, and its starting positions recomputed in double
    // differ from them by d = float(float(5/11) - 5/11) = -1.354651e-08,
    // so each global value is float(d * d); the fitted points keep each
    // other as neighbours, so the topology values are 0.
    const float v = 0x1.a723fap-53f;
    for (const char* program : {"sqmatch", "axmatch"}) {
        TinyRun t;
        write_file(t.img, packed_frame(16, 16, {{5, 7}}));
        const ProcessResult r = t.run(program, {"--batch"});
        ASSERT_EQ(r.status, 0) << r.out;
        const auto rec = t.report();
        ASSERT_EQ(rec.size(), 3u);
        const json& f = rec[1];
        EXPECT_EQ(f["frame"], 0);
        EXPECT_EQ(f["column"], 0);
        EXPECT_EQ(f["samples"], 1);
        EXPECT_EQ(f["center"], json::parse("[5.0, 7.0]"));
        const json& t0 = f["templates"][0];
        EXPECT_EQ(t0["points"], 2);
        EXPECT_EQ(t0["accepted"], true);
        const std::vector<float> expected = {v, v, v, 0, 0, 0, 0, 0, 0};
        std::vector<float> energy;
        for (const json& e : t0["energy"]) energy.push_back(static_cast<float>(e.get<double>()));
        EXPECT_EQ(energy, expected) << program;
        EXPECT_EQ(f["templates"][1]["points"], 5);
        EXPECT_EQ(f["templates"][1]["accepted"], false);
        EXPECT_EQ(f["templates"][2]["points"], 0);
        EXPECT_EQ(f["templates"][2]["energy"][8], 10000.0);
        EXPECT_EQ(f["total_rank"], json::parse("[0, 15, 30]"));
        const json candidates = std::string(program) == "sqmatch" ? json::parse("[0,1,2]")
                                                                   : json::parse("[0,1]");
        EXPECT_EQ(f["candidates"], candidates);
        EXPECT_EQ(rec[2], json::parse(R"({"end":"normal","frames":1})"));
    }
}

TEST(FrameLoop, BlankAndPartialFramesAreNotRecognised) {
    TinyRun t;
    const std::string ink = packed_frame(16, 16, {{5, 7}});
    const std::string blank = packed_frame(16, 16, {});
    write_file(t.img, blank + ink + blank + ink + ink.substr(0, 31));
    for (const char* program : {"sqmatch", "axmatch"}) {
        ASSERT_EQ(t.run(program, {"--batch"}).status, 0);
        const auto rec = t.report();
        ASSERT_EQ(rec.size(), 4u) << program;
        EXPECT_EQ(rec[1]["frame"], 1);
        EXPECT_EQ(rec[1]["column"], 0);
        EXPECT_EQ(rec[2]["frame"], 3);
        EXPECT_EQ(rec[2]["column"], 1);
        EXPECT_EQ(rec[3]["frames"], 2);
    }
}

TEST(FrameLoop, FileShorterThanAFrameEndsNormally) {
    TinyRun t;
    write_file(t.img, std::string(20, '\xff'));
    for (const char* program : {"sqmatch", "axmatch"}) {
        // Without --batch sqmatch waits for a key: the empty pipe ends the wait.
        const ProcessResult r = t.run(program, {});
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(r.out, "");
        const auto rec = t.report();
        ASSERT_EQ(rec.size(), 2u);
        EXPECT_EQ(rec[1], json::parse(R"({"end":"normal","frames":0})"));
    }
}

TEST(FrameLoop, AxmatchStepsFrameByFrameUntilEscape) {
    TinyRun t;
    const std::string ink = packed_frame(16, 16, {{5, 7}});
    write_file(t.img, ink + ink + ink + ink);
    const ProcessResult r = t.run("axmatch", {}, "x\x1b");
    EXPECT_EQ(r.status, 0);
    const auto rec = t.report();
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[3], json::parse(R"({"end":"escape","frames":2})"));
    // At the end of the keys every wait passes: all four frames are shown.
    EXPECT_EQ(t.run("axmatch", {}, "x").status, 0);
    EXPECT_EQ(t.report().back(), json::parse(R"({"end":"normal","frames":4})"));
}

TEST(FrameLoop, BatchIgnoresKeys) {
    TinyRun t;
    const std::string ink = packed_frame(16, 16, {{5, 7}});
    write_file(t.img, ink + ink + ink);
    EXPECT_EQ(t.run("axmatch", {"--batch"}, "\x1b\x1b\x1b").status, 0);
    EXPECT_EQ(t.report().back(), json::parse(R"({"end":"normal","frames":3})"));
}

TEST(FrameLoop, ErrorEndsTheReportWithItsMessage) {
    TinyRun t;
    // Frame 0 recognised, frame 1 beyond the ink limit of 8191 pixels.
    const std::string ink = packed_frame(128, 128, {{5, 7}});
    write_file(t.img, ink + packed_frame(128, 128, block(0, 0, 64, 128)));
    std::vector<std::string> argv = {program_path("sqmatch"), "--batch", "--display=none",
                                     "--report=" + t.dir + "/r.jsonl", t.sup, "3", t.img,
                                     "128", "128", "out", "4"};
    const ProcessResult r = run_process(argv, "", t.dir);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "frame 1 has 8192 ink pixels; the limit is 8191\n");
    const auto rec = t.report();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[2]["end"], "error");
    EXPECT_EQ(rec[2]["frames"], 1);
    EXPECT_EQ(rec[2]["message"], r.out);
}

TEST(FrameLoop, ReportPathMayNotNameAnInput) {
    TinyRun t;
    write_file(t.img, packed_frame(16, 16, {{5, 7}}));
    const std::string before = read_file(t.sup);
    std::vector<std::string> argv = {program_path("sqmatch"), "--batch", "--display=none",
                                     "--report=./t.sup", t.sup, "3", t.img, "16", "16", "o", "4"};
    const ProcessResult r = run_process(argv, "", t.dir);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "--report ./t.sup names the input file " + t.sup +
                         "; refusing to overwrite it\n");
    EXPECT_EQ(read_file(t.sup), before);
}

}  // namespace
}  // namespace match
