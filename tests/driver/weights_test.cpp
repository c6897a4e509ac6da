// --weights end to end: the weights decide the verdict, the run record holds
// them, and a malformed list is refused before anything runs.
//
// The frame is one ink pixel, so it has one sample and every fit is the
// same whatever the shuffle: copies of one template score alike. K copies of
// a decoy come first in the support file, then a template that never moves
// (no support point lies in its search window, nor near the grid origin the
// empty search reports). The decoy collapses onto the sample and swaps two
// neighbours, so the still template is strictly the best in every criterion
// but 3 to 5. Those three hold 0.0 for every fitted template and so rank the
// fitted templates in index order: the still template loses one place in
// each of them for every decoy before it, 3 K points with the default
// weights, while the first decoy, second in the six other criteria, has
// 3 x 3 + 3 x 1 = 12. So the default verdict goes to the still template for
// K below 4 and to the first decoy from K = 4 (a tie of 12 goes to the lower
// index); without criteria 3 to 5 the still template wins whatever K.
#include <gtest/gtest.h>

#include <filesystem>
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

const Points kDecoy = {{0, 0}, {0, 15}, {0, 200}};
const Points kStill = {{100, 100}, {100, 120}};
constexpr int kCriteria = 9;

bool outside_local(int i) {
    return i < 3 || i > 5;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::vector<json> records;
};

Outcome run_with(const std::string& program, int decoys, const std::string& weights_option) {
    const std::string dir = make_temp_dir();
    std::string support;
    for (int k = 0; k < decoys; ++k) support += support_record(kDecoy);
    support += support_record(kStill);
    write_file(dir + "/t.sup", support);
    write_file(dir + "/f.img", packed_frame(8, 8, {{3, 4}}));
    std::vector<std::string> argv = {program_path(program), "--batch", "--display=none", "--seed=1",
                                     "--report=" + dir + "/r.jsonl"};
    if (!weights_option.empty()) argv.push_back(weights_option);
    for (const std::string& a :
         {dir + "/t.sup", std::to_string(decoys + 1), dir + "/f.img", std::string("8"),
          std::string("8"), dir + "/out", std::string("4")})
        argv.push_back(a);
    const ProcessResult p = run_process(argv);
    Outcome r{p.status, p.out, {}};
    if (file_exists(dir + "/r.jsonl")) r.records = report_records(read_file(dir + "/r.jsonl"));
    std::filesystem::remove_all(dir);
    return r;
}

// What the construction relies on, read from the report: all templates
// fitted, the decoys alike, the still template strictly below them in every
// criterion but 3 to 5, and 0.0 in those for all.
void expect_premise(const json& frame, int decoys) {
    const json& t = frame["templates"];
    ASSERT_EQ(t.size(), size_t(decoys + 1));
    const json& still = t[size_t(decoys)]["energy"];
    for (int k = 0; k <= decoys; ++k) {
        ASSERT_TRUE(t[size_t(k)]["accepted"].get<bool>()) << k;
        const json& e = t[size_t(k)]["energy"];
        for (int i = 0; i < kCriteria; ++i) {
            if (!outside_local(i)) {
                EXPECT_EQ(e[size_t(i)].get<float>(), 0.0f) << k << " " << i;
            } else if (k < decoys) {
                EXPECT_EQ(e[size_t(i)], t[0]["energy"][size_t(i)]) << k << " " << i;
                EXPECT_LT(still[size_t(i)].get<float>(), e[size_t(i)].get<float>()) << i;
            }
        }
    }
}

struct Case {
    std::vector<int> weights;  // empty: the default
    int decoys;
    bool still_wins;
};

std::string weights_option(const std::vector<int>& w) {
    std::string text;
    for (const int v : w) text += (text.empty() ? "--weights=" : ",") + std::to_string(v);
    return text;
}

TEST(Weights, DecideTheVerdictAndAreRecorded) {
    const std::vector<int> standard = {3, 3, 3, 1, 1, 1, 1, 1, 1};
    const std::vector<Case> cases = {
        {{}, 2, true},
        {{}, 3, true},
        {{}, 4, false},
        {{}, 5, false},
        {standard, 4, false},
        {{3, 3, 3, 0, 0, 0, 1, 1, 1}, 4, true},
        {{3, 3, 3, 0, 0, 0, 1, 1, 1}, 6, true},
        {{1, 1, 1, 0, 0, 0, 0, 0, 0}, 5, true},
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, 5, true},
        {{0, 0, 0, 1, 1, 1, 0, 0, 0}, 2, false},  // index order alone
        {{0, 0, 1, 0, 0, 0, 0, 0, 0}, 6, true},
    };
    for (const char* program : {"sqmatch", "axmatch"}) {
        for (const Case& c : cases) {
            const std::string option = weights_option(c.weights);
            SCOPED_TRACE(std::string(program) + " '" + option + "' decoys " +
                         std::to_string(c.decoys));
            const Outcome r = run_with(program, c.decoys, option);
            ASSERT_EQ(r.status, 0) << r.out;
            ASSERT_EQ(r.records.size(), 3u);
            const json& frame = r.records[1];
            expect_premise(frame, c.decoys);
            EXPECT_EQ(frame["candidates"][0].get<int>(), c.still_wins ? c.decoys : 0);
            EXPECT_EQ(r.records[0]["run"]["weights"].get<std::vector<int>>(),
                      c.weights.empty() ? standard : c.weights);
        }
    }
}

TEST(Weights, MalformedListsAreRefused) {
    const std::vector<std::string> lists = {
        "1,1,1,1,1,1,1,1",       // eight
        "1,1,1,1,1,1,1,1,1,1",   // ten
        "1,1,1,-1,1,1,1,1,1",    // negative
        "0,0,0,0,0,0,0,0,0",     // all zero
        "1,1,1,1,1,1,1,1,x",     // not a number
        "1,1,1,1,,1,1,1,1",      // an empty item
        "1.5,1,1,1,1,1,1,1,1",   // not whole
        "100,64,0,0,0,0,0,0,0",  // sum 164: place sums could reach the search's start
        "",
    };
    for (const char* program : {"sqmatch", "axmatch"}) {
        for (const std::string& w : lists) {
            SCOPED_TRACE(std::string(program) + " --weights=" + w);
            const Outcome r = run_with(program, 2, "--weights=" + w);
            EXPECT_EQ(r.status, 255);
            const std::string first = r.out.substr(0, r.out.find('\n'));
            EXPECT_NE(first.find("--weights"), std::string::npos) << first;
            EXPECT_TRUE(r.records.empty());
        }
    }
}

}  // namespace
}  // namespace match
