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
// A folder with three templates of one square (t.sup); digest names them.
struct Squares {
    std::string dir = make_temp_dir();
    std::string digest;
    Squares() {
        const Points square = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
        const std::string sup =
            support_record(square) + support_record(square) + support_record(square);
        write_file(dir + "/t.sup", sup);
        digest = support_digest(std::vector<uint8_t>(sup.begin(), sup.end()));
    }
};

TEST(RankerRun, CandidatesFollowTheModelAndCarryTheirProbabilities) {
    const Squares squares;
    const std::string& dir = squares.dir;
    write_file(dir + "/f.img", packed_frame(16, 16, block(2, 2, 12, 12)));
    write_file(dir + "/m.model", "ranking-model 1\nprogram sqmatch\ntemplates 3 " + squares.digest +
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

// A model that reads the ink against the frame's size (or in pixels) serves
// only the 64 x 64 frames it was trained on: on frames of another size the
// run says so, naming the model and both sizes, and goes on. A model of the
// set's features serves any size without a word; so does any model on
// 64 x 64 frames.
TEST(RankerRun, AModelBoundToAnotherFrameSizeIsNamedInAWarning) {
    const Squares squares;
    const std::string& dir = squares.dir;
    const auto model = [&](const std::string& feature) {
        return "ranking-model 1\nprogram sqmatch\ntemplates 3 " + squares.digest +
               "\ncombine sum\nfeatures 1 " + feature + "\nkind logit\nweights 1\n" + feature +
               " 1\nend\n";
    };
    const std::string bound_trees =
        "ranking-model 1\nprogram sqmatch\ntemplates 3 " + squares.digest +
        "\ncombine sum\nfeatures 2 e0 samples\nkind trees\ntrees 1\ntree 3\n"
        "node samples 4 1 2 0\nleaf 0.5\nleaf -0.5\nend\n";
    struct Case {
        std::string model;
        int size;
        bool warned;
    };
    const Case cases[] = {
        {model("ink_rows_share"), 24, true},
        {model("rows_gap"), 20, true},
        {bound_trees, 32, true},
        {model("ink_rows_share"), 64, false},
        {model("ink_rows_set"), 24, false},
        {model("rows_set_log_gap"), 80, false},
    };
    for (const Case& c : cases) {
        write_file(dir + "/m.model", c.model);
        const std::string size = std::to_string(c.size);
        write_file(dir + "/f.img", packed_frame(c.size, c.size, block(2, 2, 12, 12)));
        const std::string command = "exec '" + program_path("sqmatch") +
                                    "' --batch --display=none --seed=3 --ranker=m.model t.sup 3 "
                                    "f.img " +
                                    size + " " + size + " out 4 2>err.txt";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        const std::string label = c.model.substr(c.model.find("features")) + " at " + size;
        EXPECT_EQ(r.status, 0) << label << r.out;
        const std::string expected =
            c.warned ? "warning: ranking model m.model was trained on 64 x 64 frames and reads "
                       "features of the frame's size; this run's frames are " +
                           size + " x " + size +
                           ", which it ranks poorly (training/train-ranker makes models for any "
                           "frame size)\n"
                     : "";
        EXPECT_EQ(read_file(dir + "/err.txt"), expected) << label;
    }
}

}  // namespace
}  // namespace match
