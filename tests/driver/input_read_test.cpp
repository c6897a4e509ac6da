// Inputs that change or run out under a run: a support file with fewer
// records than char_num asks for runs with a warning on standard error; a
// frames file that shrinks while it is read fails the run; an endless run of
// frames without ink still hears a stop signal.
#include <gtest/gtest.h>
#include <signal.h>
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

const Points kSquare = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};

// A 16 x 16 frame packs into 32 bytes, the size that the byte counts further down rest on.
std::string four_samples() {
    return packed_frame(16, 16, block(2, 2, 12, 12));
}

// held and missing_from can differ: a record cut short is not whole, yet its count word is
// present. With two records and a piece of a third, held is 2 but the first template without a
// count is 3.
struct ShortCase {
    const char* name;
    std::string support;
    int held;          // whole records in it
    int missing_from;  // the first template with no count word left
};

// Prints the name alone, sparing test output the raw bytes of support.
void PrintTo(const ShortCase& c, std::ostream* out) {
    *out << c.name;
}

class ShortSupport : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortSupport, RunsWithTheMissingRejectedAndOneWarning) {
    const ShortCase& c = GetParam();
    const std::string dir = make_temp_dir();
    write_file(dir + "/t.sup", c.support);
    write_file(dir + "/f.img", four_samples());
    // A shell is used to send standard error to its own file, so the warning and the empty
    // standard output can each be checked exactly. Bare file names make the warning say "t.sup"
    // with no directory.
    const std::string command = program_path("sqmatch") +
                                " --batch --display=none --seed=1 --report=r.jsonl t.sup 4 f.img "
                                "16 16 out 4 2>err.txt";
    const ProcessResult r = run_process({"/bin/sh", "-c", command}, {}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir + "/err.txt"),
              "warning: support file t.sup holds " + std::to_string(c.held) +
                  " whole template records of the 4 char_num asks for; the rest read past its "
                  "end\n");
    const std::vector<json> lines = report_records(read_file(dir + "/r.jsonl"));
    // Header, one frame, end record; the frame is therefore lines[1].
    ASSERT_EQ(lines.size(), 3u);
    const json& templates = lines[1].at("templates");
    ASSERT_EQ(templates.size(), 4u);
    // A count of -1 marks a template whose count was not there, unlike 0 for a record that is
    // present but empty. Templates before missing_from, among them a cut one, are not checked.
    for (int t = c.missing_from; t < 4; ++t) {
        EXPECT_EQ(templates[t].at("points"), -1) << t;
        EXPECT_EQ(templates[t].at("accepted"), false) << t;
    }
}

// AllOnes has bytes to read, but each word of it is -1 as a signed number, so it is expected to
// report just as the empty file does.
INSTANTIATE_TEST_SUITE_P(
    Files, ShortSupport,
    ::testing::Values(ShortCase{"Empty", "", 0, 0},
                      ShortCase{"CutInsideTheThirdRecord",
                                support_record(kSquare) + support_record(kSquare) +
                                    support_record(kSquare).substr(0, 7),
                                2, 3},
                      ShortCase{"AllOnes", std::string(64, '\xff'), 0, 0},
                      ShortCase{"OneWholeRecord", support_record(kSquare), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to ShortSupport: char_num equals the number of records, so standard error must
// stay empty.
TEST(WholeSupport, NoWarning) {
    const std::string dir = make_temp_dir();
    std::string sup;
    for (int t = 0; t < 3; ++t) sup += support_record(kSquare);
    write_file(dir + "/t.sup", sup);
    write_file(dir + "/f.img", four_samples());
    const ProcessResult r = run_process(
        {"/bin/sh", "-c",
         program_path("sqmatch") + " --batch --display=none t.sup 3 f.img 16 16 out 4 2>err.txt"},
        {}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir + "/err.txt"), "");
}

// A run long enough to be acted on while it lasts: 62 templates against
// many frames of four samples.
struct LongInputs {
    // dir has to be declared before report, whose initializer uses it.
    std::string dir = make_temp_dir();
    std::string report = dir + "/r.jsonl";

    LongInputs() {
        std::string records;
        for (int t = 0; t < 62; ++t) records += support_record(kSquare);
        write_file(dir + "/t.sup", records);
        std::string frames;
        // 50000 frames of 32 bytes make 1600000 bytes, the size named in the shrink message.
        for (int i = 0; i < 50000; ++i) frames += four_samples();
        write_file(dir + "/f.img", frames);
    }

    // The image is a parameter so that a test can put an endless device in place of f.img.
    std::vector<std::string> argv(const std::string& program, const std::string& image) const {
        return {program_path(program),
                "--batch",
                "--display=none",
                "--seed=2",
                "--report=" + report,
                dir + "/t.sup",
                "62",
                image,
                "16",
                "16",
                "out",
                "4"};
    }
};

TEST(ShrinkingFrames, FailTheRunNamingTheFile) {
    const LongInputs in;
    const std::string image = in.dir + "/f.img";
    PtyProcess run(in.argv("sqmatch", image), in.dir);
    // Waiting for the header and two more lines proves that frames are being read before the file
    // is cut; an earlier cut would only look like a short input.
    ASSERT_TRUE(run.wait_for_lines(in.report, 3));
    // 64 bytes are exactly two whole frames, so the run cannot take the cut for a partial last
    // frame. It has to notice the lost size and fail, not end normally.
    ASSERT_EQ(truncate(image.c_str(), 64), 0);
    EXPECT_EQ(run.wait(), 255);
    const std::string message =
        "frame file " + image + " shrank from 1600000 to 64 bytes while it was read\n";
    // The newline is left out of the search because a terminal usually turns it into "\r\n". The
    // report does not pass through the terminal, so there the message is compared whole.
    EXPECT_NE(run.output().find(message.substr(0, message.size() - 1)), std::string::npos)
        << run.output();
    const std::vector<json> lines = report_records(read_file(in.report));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().at("end"), "error");
    EXPECT_EQ(lines.back().at("message"), message);
}

struct BlankCase {
    const char* name;
    const char* program;
    int signal;
};

void PrintTo(const BlankCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessBlankFrames : public ::testing::TestWithParam<BlankCase> {};

// /dev/zero never ends and holds no ink, so no frame is ever recognised and the run can finish
// only if the signal is noticed while blank frames are being skipped.
TEST_P(EndlessBlankFrames, StillHearAStopSignal) {
    const BlankCase& c = GetParam();
    const LongInputs in;
    PtyProcess run(in.argv(c.program, "/dev/zero"), in.dir);
    // The first report line shows that the run has started; a signal sent sooner could arrive
    // before the program is ready for it.
    ASSERT_TRUE(run.wait_for_lines(in.report, 1));
    ASSERT_EQ(kill(run.pid(), c.signal), 0);
    EXPECT_EQ(run.wait(20), 255);
    const std::vector<json> lines = report_records(read_file(in.report));
    // Only the header and the end record: blank frames write no line and are not counted, hence
    // frames 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back(), (json{{"end", "abort"}, {"frames", 0}}));
}

// Each program is paired with a different signal, so both signals and both programs are covered by
// two runs, though not every combination.
INSTANTIATE_TEST_SUITE_P(Programs, EndlessBlankFrames,
                         ::testing::Values(BlankCase{"SqmatchInterrupted", "sqmatch", SIGINT},
                                           BlankCase{"AxmatchTerminated", "axmatch", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match
