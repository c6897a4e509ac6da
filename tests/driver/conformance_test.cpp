// The reference runs: both programs reproduce four recorded reports exactly,
// every float as the same 32-bit value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/driver/fixtures/conformance";

struct Reference {
    const char* name;
    const char* program;
    std::vector<std::string> args;  // after the options
};

// The name also picks the recorded report, <name>.jsonl. Input names are relative and resolve
// because the runs have kFixtures as their working directory. Note that speed.ax ends in 6 where
// the others end in 4; changing an argument calls for a new recording.
const Reference kRuns[] = {
    {"glyphs.sq", "sqmatch", {"--seed=99", "glyphs.sup", "10", "glyphs.img", "64", "64", "out", "4"}},
    {"glyphs.ax", "axmatch", {"--seed=99", "glyphs.sup", "10", "glyphs.img", "64", "64", "out", "4"}},
    {"speed.sq", "sqmatch", {"--seed=5", "speed.sup", "62", "speed.img", "64", "64", "out", "4"}},
    {"speed.ax", "axmatch", {"--seed=5", "speed.sup", "62", "speed.img", "64", "64", "out", "6"}},
};

TEST(Conformance, ReportsMatchTheReferenceRuns) {
    for (const Reference& run : kRuns) {
        const std::string dir = make_temp_dir();
        // The report goes to an absolute path in a fresh directory, as the working directory is
        // the fixtures' own and must stay unchanged.
        std::vector<std::string> argv = {program_path(run.program), "--batch", "--display=none",
                                         "--report=" + dir + "/report.jsonl"};
        argv.insert(argv.end(), run.args.begin(), run.args.end());
        const ProcessResult r = run_process(argv, "", kFixtures);
        ASSERT_EQ(r.status, 0) << run.name << "\n" << r.out;
        EXPECT_EQ(r.out, "") << run.name;
        const auto ours = report_records(read_file(dir + "/report.jsonl"));
        const auto expected =
            report_records(read_file(kFixtures + "/" + run.name + ".jsonl"));
        // An empty string means no difference; otherwise the text says what differs and becomes
        // the failure message.
        EXPECT_EQ(compare_reports(ours, expected), "") << run.name;
        // "out" is passed as an argument, so a program that created it would leave it here.
        EXPECT_FALSE(file_exists(kFixtures + "/out"));
    }
}

TEST(Conformance, OneSeedGivesByteIdenticalReports) {
    // These two runs cover both programs and both input sets: axmatch on glyphs, sqmatch on speed.
    for (const Reference& run : {kRuns[1], kRuns[2]}) {
        std::string reports[2];
        for (std::string& report : reports) {
            // With "-" the report goes to standard output, so the comparison below is of raw text,
            // formatting included, and not of parsed records.
            std::vector<std::string> argv = {program_path(run.program), "--batch",
                                             "--display=none", "--report=-"};
            argv.insert(argv.end(), run.args.begin(), run.args.end());
            report = run_process(argv, "", kFixtures).out;
        }
        // Two runs that both failed silently would compare equal; this catches them.
        EXPECT_FALSE(reports[0].empty());
        EXPECT_EQ(reports[0], reports[1]) << run.name;
    }
}

}  // namespace
}  // namespace match
