// A run with --ranker: the model's order becomes the candidates, each with
// its probability, and everything else in the report is the run without it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"
#include "recognition/ranking_model.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Three fitted templates of one shape on a frame of 4 samples: the model
// scores a template by its index, so the last is the best.
TEST(RankerRun, CandidatesFollowTheModelAndCarryTheirProbabilities) {
    const std::string dir = make_temp_dir();
    const Points square = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    const std::string sup =
        support_record(square) + support_record(square) + support_record(square);
    write_file(dir + "/t.sup", sup);
    write_file(dir + "/f.img", packed_frame(16, 16, block(2, 2, 12, 12)));
    const std::vector<uint8_t> bytes(sup.begin(), sup.end());
    write_file(dir + "/m.model", "ranking-model 1\nprogram sqmatch\ntemplates 3 " +
                                     support_digest(bytes) +
                                     "\ncombine sum\nfeatures 1 template\nkind logit\nweights 1\n"
                                     "template 1\nend\n");
    const auto run = [&](const std::vector<std::string>& extra, const std::string& report) {
        std::vector<std::string> argv = {program_path("sqmatch"), "--batch", "--display=none",
                                         "--seed=3", "--report=" + dir + "/" + report};
        argv.insert(argv.end(), extra.begin(), extra.end());
        for (const char* a : {"t.sup", "3", "f.img", "16", "16", "out", "4"})
            argv.push_back(a[0] == 't' || a[0] == 'f' ? dir + "/" + a : a);
        const ProcessResult r = run_process(argv);
        EXPECT_EQ(r.status, 0) << r.out;
        return report_records(read_file(dir + "/" + report));
    };
    std::vector<json> plain = run({}, "plain.jsonl");
    std::vector<json> ranked = run({"--ranker=" + dir + "/m.model"}, "ranked.jsonl");
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(ranked.size(), 3u);
    json& frame = ranked[1];
    ASSERT_TRUE(frame.contains("probabilities"));
    EXPECT_EQ(frame["candidates"], json::array({2, 1, 0}));
    // Scores 0, 1, 2: the softmax gives e^k / (1 + e + e^2).
    const double sum = 1 + std::exp(1.0) + std::exp(2.0);
    const std::vector<double> expected = {std::exp(2.0) / sum, std::exp(1.0) / sum, 1 / sum};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(frame["probabilities"][i].get<double>(), expected[i], 1e-6);
    frame.erase("probabilities");
    frame["candidates"] = plain[1]["candidates"];
    EXPECT_EQ(compare_reports(ranked, plain), "");
}

}  // namespace
}  // namespace match
