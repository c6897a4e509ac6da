// A cluster run with a ranking model: every process ranks the frames whose
// samples it read, and the report, the text and the screen are the serial
// run's byte for byte, for any number of processes. The model goes to the
// other processes in the setup and comes back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cluster/cluster_runs.h"
#include "cluster/run_setup.h"
#include "common/process_runner.h"
#include "recognition/ranking_model.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";
const char* const kSets[] = {"freemono",        "freesans-bold",   "freesans",
                             "freeserif",       "liberation-mono", "liberation-sans-bold",
                             "liberation-sans", "liberation-serif"};

// The first frames of each set: every face and every process count stay in
// the test, which the sanitizer build then runs well within its time.
constexpr int kFramesPerSet = 20;
constexpr size_t kFrameBytes = 64 * 64 / 8;

// A folder with the bundled support file, its character list and one frames
// file holding the first frames of every bundled set in turn.
std::string bundled_sets() {
    const std::string dir = make_temp_dir();
    std::string frames;
    for (const char* set : kSets)
        frames += read_file(kData + "/" + set + ".frames").substr(0, kFramesPerSet * kFrameBytes);
    write_file(dir + "/sets.frames", frames);
    for (const char* name : {"mixed.support", "mixed.support.chars"})
        write_file(dir + "/" + name, read_file(kData + "/" + name));
    return dir;
}

TEST(ClusterRanker, RanksAsTheSerialProgramForAnyNumberOfProcesses) {
    SKIP_WITHOUT_CLUSTER();
    const std::string dir = bundled_sets();
    struct Case {
        const char* program;
        const char* model;
        const char* search_range;
        std::vector<std::string> outputs;  // the serial run's; the cluster's have c.
    };
    const Case cases[] = {
        {"sqmatch", "sqmatch.model", "4", {"--report=s.jsonl", "--text=s.txt"}},
        {"axmatch", "axmatch.model", "6", {"--report=s.jsonl", "--screen=s.png"}},
        {"sqmatch", "sqmatch.model", "4", {"--report=s.jsonl", "--report-detail=candidates"}},
    };
    for (const Case& c : cases) {
        const auto args = [&](char prefix) {
            std::vector<std::string> a = {"--batch", "--seed=11",
                                          "--ranker=" + kData + "/" + c.model};
            for (std::string o : c.outputs) {
                if (const size_t eq = o.find("=s."); eq != std::string::npos) o[eq + 1] = prefix;
                a.push_back(o);
            }
            for (const char* p : {"mixed.support", "62", "sets.frames", "64", "64", "out"})
                a.push_back(p);
            a.push_back(c.search_range);
            return a;
        };
        std::vector<std::string> serial = args('s');
        serial.insert(serial.begin(), "--display=none");
        const ProcessResult s = run_serial(c.program, serial, dir);
        ASSERT_EQ(s.status, 0) << c.program << "\n" << s.out;
        const std::string report = read_file(dir + "/s.jsonl");
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8 * kFramesPerSet + 2)
            << c.program;
        EXPECT_NE(report.find("\"probabilities\":"), std::string::npos) << c.program;
        for (const int processes : {8, 2, 3}) {
            const std::string label =
                std::string(c.program) + " " + c.outputs.back() + ", " + std::to_string(processes);
            const ProcessResult m = run_cluster(processes, c.program, args('c'), dir);
            EXPECT_EQ(m.status, 0) << label << "\n" << m.out;
            EXPECT_EQ(m.out, s.out) << label;
            EXPECT_EQ(read_file(dir + "/c.jsonl"), report) << label;
            for (const char* other : {".txt", ".png", "-P0.png", "-P1.png"}) {
                if (!file_exists(dir + "/s" + other)) continue;
                EXPECT_EQ(read_file(dir + "/c" + other), read_file(dir + "/s" + other))
                    << label << " " << other;
            }
        }
        for (const char* other : {".txt", ".png", "-P0.png", "-P1.png"}) {
            std::remove((dir + "/s" + other).c_str());
            std::remove((dir + "/c" + other).c_str());
        }
    }
}

// A model refused serially is refused by the first process with the same line.
TEST(ClusterRanker, RefusesTheModelsTheSerialProgramRefuses) {
    SKIP_WITHOUT_CLUSTER();
    const std::string dir = bundled_sets();
    for (const char* model : {"axmatch.model", "page.model"}) {
        const std::vector<std::string> args = {"--batch",
                                               "--display=none",
                                               "--ranker=" + kData + "/" + model,
                                               "mixed.support",
                                               "62",
                                               "sets.frames",
                                               "64",
                                               "64",
                                               "out",
                                               "4"};
        const ProcessResult s = run_serial("sqmatch", args, dir);
        const ProcessResult m = run_cluster(2, "sqmatch", args, dir);
        EXPECT_EQ(s.status, 255) << model;
        EXPECT_EQ(m.status, 255) << model;
        EXPECT_FALSE(s.out.empty()) << model;
        EXPECT_EQ(m.out, s.out) << model;
    }
}

TEST(ClusterRanker, TheSetupCarriesTheModelWhole) {
    RunSetup setup;
    setup.go = true;
    setup.records.resize(2);
    setup.ranked = true;
    setup.model = read_ranking_model(kData + "/sqmatch.model");
    setup.character_of = {0, 0};
    RunSetup back;
    ASSERT_TRUE(decode_setup(encode_setup(setup), back));
    EXPECT_TRUE(back.ranked);
    EXPECT_EQ(back.model.program, setup.model.program);
    EXPECT_EQ(back.model.support_digest, setup.model.support_digest);
    EXPECT_EQ(back.model.kind, setup.model.kind);
    EXPECT_EQ(back.model.combine, setup.model.combine);
    ASSERT_EQ(back.model.nodes.size(), setup.model.nodes.size());
    for (size_t i = 0; i < setup.model.nodes.size(); ++i) {
        EXPECT_EQ(back.model.nodes[i].feature, setup.model.nodes[i].feature);
        EXPECT_EQ(back.model.nodes[i].value, setup.model.nodes[i].value);
        EXPECT_EQ(back.model.nodes[i].next, setup.model.nodes[i].next);
    }
    EXPECT_EQ(back.model.roots, setup.model.roots);
    EXPECT_EQ(back.model.depths, setup.model.depths);
    EXPECT_EQ(back.character_of, setup.character_of);

    // A node that leads outside the model, or a template without a
    // character, is no setup.
    RunSetup bad = setup;
    bad.model.nodes.back().next[1] = static_cast<int32_t>(bad.model.nodes.size());
    EXPECT_FALSE(decode_setup(encode_setup(bad), back));
    bad = setup;
    bad.character_of = {0};
    EXPECT_FALSE(decode_setup(encode_setup(bad), back));
}

}  // namespace
}  // namespace match
