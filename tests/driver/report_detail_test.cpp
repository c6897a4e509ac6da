// --report-detail=candidates: per frame only the frame's fields, its
// candidates and their place sums (and with --ranker the model's
// probabilities), each the same as the full report's; the run line says
// which form the report has; the full form stays the default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/report_reading.h"
#include "driver/options.h"
#include "driver/run_report.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Checks the short report form against the full one, from a single formatted line up to whole runs
// of both programs. The run tests start a program twice with the same seed and inputs, once per
// form, so that any difference between the two reports comes from the option. They then walk the
// frame records side by side, leaving out the first line, which describes the run, and the last,
// which ends it. Two smaller tests cover the formatter and the option parser directly, without
// starting a program.
const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/driver/fixtures/conformance";

TEST(ReportDetail, CandidatesLineHoldsTheFrameItsCandidatesAndTheirPlaces) {
    FrameOutcome f;
    f.frame = 7;
    f.column = 2;
    f.samples = 31;
    // Both values are exact in binary, so they print as short decimals and the expected text can
    // be compared literally.
    f.center[0] = 12.5f;
    f.center[1] = 3.25f;
    f.templates.resize(4);
    // Indexed by template, not by candidate: candidates 1, 3 and 2 pick 12, 25 and 30, which is
    // the order expected in "places".
    f.total_rank = {40, 12, 30, 25};
    f.candidates = {1, 3, 2};
    EXPECT_EQ(frame_line(f, {ReportDetail::candidates, {}}),
              "{\"frame\":7,\"column\":2,\"samples\":31,\"center\":[12.5,3.25],"
              "\"candidates\":[1,3,2],\"places\":[12,25,30]}");
    // Calling frame_line without a form must give the full one.
    EXPECT_EQ(frame_line(f), frame_line(f, {ReportDetail::full, {}}));
    // Until now the list was empty and the line had no "probabilities" key; once filled, it
    // follows the places, in candidate order.
    f.probabilities = {0.5f, 0.25f, 0.125f};
    EXPECT_EQ(frame_line(f, {ReportDetail::candidates, {}}),
              "{\"frame\":7,\"column\":2,\"samples\":31,\"center\":[12.5,3.25],"
              "\"candidates\":[1,3,2],\"places\":[12,25,30],\"probabilities\":[0.5,0.25,0.125]}");
}

// With a ranking model the lean record keeps each candidate's probability,
// the full record's.
TEST(ReportDetail, CandidatesReportKeepsTheModelsProbabilities) {
    const std::string dir = make_temp_dir();
    const std::string data = std::string(MATCH_SOURCE_DIR) + "/data";
    struct Case {
        const char* program;
        const char* model;
        const char* search_range;
    };
    // Each program gets the model made for it, along with its own search range.
    for (const Case& c :
         {Case{"sqmatch", "sqmatch.model", "4"}, Case{"axmatch", "axmatch.model", "6"}}) {
        std::vector<json> reports[2];
        // Run 0 writes the full report and run 1 the short one, each to its own path, so the
        // second does not replace the first.
        for (const int k : {0, 1}) {
            const std::string path = dir + "/r" + std::to_string(k) + ".jsonl";
            std::vector<std::string> args = {
                program_path(c.program), "--batch",
                "--display=none",        "--seed=3",
                "--report=" + path,      "--ranker=" + data + "/" + c.model};
            if (k == 1) args.push_back("--report-detail=candidates");
            for (const std::string& a :
                 {data + "/mixed.support", std::string("62"), data + "/liberation-sans.frames",
                  std::string("64"), std::string("64"), std::string("out"),
                  std::string(c.search_range)})
                args.push_back(a);
            const ProcessResult r = run_process(args);
            ASSERT_EQ(r.status, 0) << c.program << r.out;
            reports[k] = report_records(read_file(path));
        }
        // One run line, 62 frames and one end line. Checking both sizes first keeps the index
        // below within both reports.
        ASSERT_EQ(reports[0].size(), 64u) << c.program;
        ASSERT_EQ(reports[1].size(), 64u) << c.program;
        // Starts after the run line and stops before the end line. Writing i + 1 < size avoids
        // subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < reports[0].size(); ++i) {
            const json& full = reports[0][i];
            const json& cut = reports[1][i];
            // Checked first because at() throws on a missing key, which would end the test without
            // naming the line.
            ASSERT_TRUE(cut.contains("probabilities")) << c.program << " line " << i;
            EXPECT_EQ(cut.at("probabilities"), full.at("probabilities")) << c.program << i;
            EXPECT_EQ(cut.at("candidates"), full.at("candidates")) << c.program << i;
        }
    }
}

// The first element stands for the program's name, which is why the refusal message begins with
// "p:".
TEST(ReportDetail, IsParsedAndRefusedByName) {
    const char* full[] = {"p", "--report-detail=candidates", "a"};
    EXPECT_EQ(parse_command_line(3, full).options.report_detail, ReportDetail::candidates);
    const char* none[] = {"p", "a"};
    EXPECT_EQ(parse_command_line(2, none).options.report_detail, ReportDetail::full);
    const char* bad[] = {"p", "--report-detail=all", "a"};
    const ParsedCommandLine refused = parse_command_line(3, bad);
    // Must hold before the refusal is dereferenced on the next line.
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message,
              "p: invalid value 'all' for --report-detail (expected full or candidates)\n");
}

// Rebuilds each short record from the full one and compares whole objects, so a missing key, a
// changed value and a surplus key all fail.
TEST(ReportDetail, CandidatesReportIsTheFullOneCutDown) {
    const std::string dir = make_temp_dir();
    for (const std::string program : {"sqmatch", "axmatch"}) {
        std::vector<json> reports[2];
        size_t bytes[2] = {0, 0};
        for (const int k : {0, 1}) {
            const std::string path = dir + "/r" + std::to_string(k) + ".jsonl";
            std::vector<std::string> args = {program_path(program), "--batch", "--display=none",
                                             "--seed=11", "--report=" + path};
            if (k == 1) args.push_back("--report-detail=candidates");
            for (const std::string& a :
                 {kFixtures + "/glyphs.sup", std::string("10"), kFixtures + "/glyphs.img",
                  std::string("64"), std::string("64"), std::string("out"), std::string("4")})
                args.push_back(a);
            const ProcessResult r = run_process(args);
            ASSERT_EQ(r.status, 0) << program << r.out;
            const std::string text = read_file(path);
            bytes[k] = text.size();
            reports[k] = report_records(text);
        }
        const std::vector<json>& full = reports[0];
        const std::vector<json>& cut = reports[1];
        ASSERT_EQ(full.size(), cut.size()) << program;
        ASSERT_GT(full.size(), 2u) << program;
        // The full form is the default and leaves report_detail out of the run line; the short
        // form names itself there.
        EXPECT_FALSE(full.front().at("run").contains("report_detail"));
        EXPECT_EQ(cut.front().at("run").at("report_detail"), "candidates");
        // The form must not affect how the run ends or what the last record says.
        EXPECT_EQ(cut.back(), full.back());
        for (size_t i = 1; i + 1 < full.size(); ++i) {
            json expected;
            for (const char* key : {"frame", "column", "samples", "center", "candidates"})
                expected[key] = full[i].at(key);
            json places = json::array();
            // Each candidate is an index into total_rank, so the places come out in candidate
            // order and not in template order.
            for (const json& c : full[i].at("candidates"))
                places.push_back(full[i].at("total_rank").at(c.get<size_t>()));
            expected["places"] = places;
            EXPECT_EQ(cut[i], expected) << program << " line " << i;
        }
        // The short report must be under a fifth of the full one: against 50000 bytes it may have
        // at most 9999.
        EXPECT_LT(bytes[1] * 5, bytes[0]) << program;
    }
}

}  // namespace
}  // namespace match
