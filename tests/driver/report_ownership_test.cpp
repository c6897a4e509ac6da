// A report path belongs to one run at a time and says only what that run
// did: a second run on a report in use is refused and leaves it alone; a run
// refused before its report opened leaves no older report claiming success;
// a write that fails midway is taken back to the last whole line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/pty_process.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Tests who may write a report path and what the file says after a run that was refused, stopped
// or cut short. Folder sets up the inputs and builds the arguments with relative paths, so the
// programs must be started with its dir as their working directory. Several tests first plant an
// older, successful report and then check whether a run left it alone or replaced its claim.
// Ownership is a file lock: the tests either take it themselves or let a long run hold it.
const Points kSquare = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
// Ends with "normal", so if it is still there after a refused run it can be told from that run's
// own ending.
const std::string kOldReport =
    "{\"run\":{\"program\":\"sqmatch\",\"seed\":1}}\n{\"end\":\"normal\",\"frames\":1}\n";

// `report` is built from `dir`, so `dir` must stay declared before it: members are initialised in
// the order of declaration.
struct Folder {
    std::string dir = make_temp_dir();
    std::string report = dir + "/r.jsonl";
    explicit Folder(int templates = 3, int frames = 1) {
        std::string records;
        for (int t = 0; t < templates; ++t) records += support_record(kSquare);
        write_file(dir + "/t.sup", records);
        std::string img;
        for (int i = 0; i < frames; ++i) img += packed_frame(16, 16, block(2, 2, 12, 12));
        write_file(dir + "/f.img", img);
    }
    // The arguments after the options: t.sup char_num f.img 16 16 out 4.
    std::vector<std::string> argv(const std::string& program, std::vector<std::string> options,
                                  const std::string& char_num = "3",
                                  const std::string& image = "f.img") const {
        std::vector<std::string> a = {program_path(program), "--batch", "--display=none"};
        a.insert(a.end(), options.begin(), options.end());
        for (const std::string& s : {std::string("t.sup"), char_num, image, std::string("16"),
                                     std::string("16"), std::string("out"), std::string("4")}) {
            a.push_back(s);
        }
        return a;
    }
};

TEST(ReportInUse, ASecondRunIsRefusedAndLeavesItAlone) {
    const Folder f;
    write_file(f.report, kOldReport);
    // Reading access is enough, since flock does not ask for a writable descriptor. The lock
    // belongs to this opening of the file, so a program that opens the path itself conflicts with
    // it.
    const int held = open(f.report.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);  // as a run in progress holds it
    for (const char* program : {"sqmatch", "axmatch"}) {
        const ProcessResult r = run_process(f.argv(program, {"--report=r.jsonl"}), {}, f.dir);
        EXPECT_EQ(r.status, 255) << program;
        EXPECT_EQ(r.out, "report file r.jsonl is in use by another run\n");
        // The content must survive too, so the program may not empty the file before it has the
        // lock.
        EXPECT_EQ(read_file(f.report), kOldReport);
    }
    // Closing the descriptor releases the lock, and the same command must now succeed.
    close(held);
    const ProcessResult free = run_process(f.argv("sqmatch", {"--report=r.jsonl"}), {}, f.dir);
    EXPECT_EQ(free.status, 0) << free.out;
    EXPECT_EQ(report_records(read_file(f.report)).back(), (json{{"end", "normal"}, {"frames", 1}}));
}

TEST(ReportInUse, HeldByARunForItsWholeLength) {
    // 62 templates and 20000 frames keep the first run busy long enough for the second to start
    // and be refused.
    const Folder f(62, 20000);
    PtyProcess first(f.argv("sqmatch", {"--seed=1", "--report=r.jsonl"}, "62"), f.dir);
    // Three lines mean the run line and two frames are written, so the first run surely has the
    // report open before the second starts.
    ASSERT_TRUE(first.wait_for_lines(f.report, 3));
    const ProcessResult second =
        run_process(f.argv("sqmatch", {"--seed=2", "--report=r.jsonl"}, "62"), {}, f.dir);
    EXPECT_EQ(second.status, 255);
    EXPECT_EQ(second.out, "report file r.jsonl is in use by another run\n");
    // The first run is not needed to its end; stopping it also shows that it still closes its
    // report, with "abort".
    kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.wait(), 255);
    const std::vector<json> lines = report_records(read_file(f.report));
    ASSERT_GE(lines.size(), 3u);
    // Seed 1 marks the first run's report; the second run used seed 2.
    EXPECT_EQ(lines.front().at("run").at("seed"), 1);
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].at("frame"), i - 1);
    EXPECT_EQ(lines.back().at("end"), "abort");
}

struct StaleCase {
    const char* name;
    std::vector<std::string> options;  // besides --report=r.jsonl
    std::string char_num, image;
    std::string message;
};

void PrintTo(const StaleCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedRun : public ::testing::TestWithParam<StaleCase> {};

// The older report may be emptied or replaced by one ending in "error", but may not go on saying
// "normal".
TEST_P(RefusedRun, LeavesNoOlderReportClaimingSuccess) {
    const StaleCase& c = GetParam();
    const Folder f;
    write_file(f.report, kOldReport);
    std::vector<std::string> options = c.options;
    options.push_back("--report=r.jsonl");
    const ProcessResult r = run_process(f.argv("sqmatch", options, c.char_num, c.image), {}, f.dir);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.message);
    const std::string text = read_file(f.report);
    if (!text.empty()) {
        EXPECT_EQ(report_records(text).back().at("end"), "error") << text;
    }
    EXPECT_TRUE(file_exists(f.dir + "/t.sup"));
    // The --screen row names t.sup as its output, so a refusal that came too late would have
    // emptied it.
    EXPECT_NE(read_file(f.dir + "/t.sup"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedRun,
    ::testing::Values(
        StaleCase{"FramesFileMissing", {}, "3", "none.img", "cannot open file none.img\n"},
        StaleCase{"CharNumTooLarge",
                  {},
                  "99",
                  "f.img",
                  "invalid char_num 99: the allowed range is 3 to 62\n"},
        StaleCase{"ScreenNamesAnInput",
                  {"--screen=t.sup"},
                  "3",
                  "f.img",
                  "--screen t.sup names the input file t.sup; refusing to "
                  "overwrite it\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportWriteCutShort, EndsWithTheLastWholeLine) {
    const Folder f(62, 3);
    // The limit is 8 blocks, 4096 bytes at the 512 bytes POSIX sets. Ignoring XFSZ makes a write
    // past it fail with an error instead of killing the process, and exec keeps both settings
    // while making the status the program's own.
    std::string command = "ulimit -f 8; trap '' XFSZ; exec";
    for (const std::string& a : f.argv("sqmatch", {"--seed=1", "--report=r.jsonl"}, "62")) {
        // Joined without quoting, so no argument may contain a space or a character special to the
        // shell.
        command += " " + a;
    }
    const ProcessResult r = run_process({"/bin/sh", "-c", command}, {}, f.dir);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "cannot write report file r.jsonl: File too large\n");
    const std::string text = read_file(f.report);
    ASSERT_FALSE(text.empty());
    // A write that meets the limit can store part of a line; that part must be gone again.
    EXPECT_EQ(text.back(), '\n') << "a torn last line";
    const std::vector<json> lines = report_records(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().contains("run"));
}

}  // namespace
}  // namespace match
