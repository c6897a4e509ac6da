// Runs stopped from outside: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE
// end a run as an abort does (status 255, the report ended with "abort", the
// screen written, the terminal restored); SIGKILL leaves a report of whole
// lines, every finished frame in it. Ctrl-Z gives the terminal back while the
// job is stopped; a batch run, or one in the background, never touches it.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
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

constexpr int kTemplates = 62;  // long report lines: several kilobytes each
constexpr int kFrames = 50000;  // far more than any test lets a run finish
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// A folder of inputs: 62 squares of four points against 16 x 16 frames of
// four samples each, so every template is fitted.
struct LongRun {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";
    std::string report = dir + "/r.jsonl";
    std::string screen = dir + "/s.png";

    LongRun() {
        std::string records;
        for (int t = 0; t < kTemplates; ++t) {
            const int d = 8 + t % 5;
            records += support_record({{0, 0}, {0, d}, {d, 0}, {d, d}});
        }
        write_file(sup, records);
        const std::string frame = packed_frame(16, 16, block(2, 2, 12, 12));
        std::string frames;
        frames.reserve(frame.size() * kFrames);
        for (int i = 0; i < kFrames; ++i) frames += frame;
        write_file(img, frames);
        write_file(dir + "/one.img", frame);
    }

    std::vector<std::string> argv(const std::string& program, bool batch) const {
        std::vector<std::string> a = {program_path(program), "--display=none", "--seed=5",
                                      "--report=" + report, "--screen=" + screen};
        if (batch) a.push_back("--batch");
        for (const std::string& s : {sup, std::to_string(kTemplates), img, std::string("16"),
                                     std::string("16"), std::string("out"), std::string("4")}) {
            a.push_back(s);
        }
        return a;
    }

    // The report's lines; the text must end with a whole line.
    std::vector<json> lines() const {
        const std::string text = read_file(report);
        EXPECT_TRUE(!text.empty() && text.back() == '\n') << "torn last line";
        return report_records(text);
    }

    // The same after a SIGKILL at an arbitrary moment: Linux lets a fatal
    // signal end a write between the pages it copies, so a line of several
    // pages being written at that moment may stand cut short at the end; it
    // is left out, and every line before it must be whole.
    std::vector<json> lines_after_kill() const {
        std::string text = read_file(report);
        text.erase(text.find_last_of('\n') + 1);
        return report_records(text);
    }
};

bool raw(tcflag_t modes) {
    return (modes & (ICANON | ECHO)) == 0;
}
bool canonical_with_echo(tcflag_t modes) {
    return (modes & ICANON) != 0 && (modes & ECHO) != 0;
}

// axmatch waits for a key after every frame: type `keys` of them and wait
// until frame `keys` is in the report; the run then waits for the next key.
void step_frames(PtyProcess& run, const LongRun& in, int keys) {
    ASSERT_TRUE(run.wait_for_lines(in.report, 2));  // run line and frame 0
    for (int k = 1; k <= keys; ++k) {
        run.type("x");
        ASSERT_TRUE(run.wait_for_lines(in.report, static_cast<size_t>(k) + 2));
    }
}

void expect_frames(const std::vector<json>& lines, size_t first, size_t count) {
    ASSERT_GE(lines.size(), first + count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(lines[first + i].at("frame"), static_cast<int>(i));
        EXPECT_EQ(lines[first + i].at("templates").size(), static_cast<size_t>(kTemplates));
    }
}

struct SignalCase {
    const char* name;
    const char* program;
    int signal;
    bool batch;  // else axmatch is stepped to frame 2 and signalled while it waits
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, EndsAsAnAbortWithReportScreenAndTerminal) {
    const SignalCase& c = GetParam();
    const LongRun in;
    PtyProcess run(in.argv(c.program, c.batch), in.dir);
    if (c.batch) {
        ASSERT_TRUE(run.wait_for_lines(in.report, 3));
    } else {
        step_frames(run, in, 2);
    }
    if (c.batch) {
        EXPECT_TRUE(canonical_with_echo(run.local_modes())) << "a batch run left its terminal";
    } else {
        EXPECT_TRUE(raw(run.local_modes())) << "the terminal is raw while the run lasts";
    }
    ASSERT_EQ(kill(run.pid(), c.signal), 0);
    EXPECT_EQ(run.wait(), 255);
    EXPECT_TRUE(canonical_with_echo(run.local_modes())) << "terminal left raw";

    const std::vector<json> lines = in.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.front().contains("run"));
    const size_t frames = lines.size() - 2;
    if (!c.batch) {
        EXPECT_EQ(frames, 3u);
    }
    expect_frames(lines, 1, frames);
    EXPECT_EQ(lines.back(), (json{{"end", "abort"}, {"frames", frames}}));
    // The screen is written as at a normal end of the same program.
    const std::string normal = in.dir + "/normal.png";
    const ProcessResult ended =
        run_process({program_path(c.program), "--batch", "--display=none", "--screen=" + normal,
                     in.sup, "3", in.dir + "/one.img", "16", "16", "out", "4"});
    EXPECT_EQ(ended.status, 0) << ended.out;
    EXPECT_EQ(file_exists(in.screen), file_exists(normal));
    if (file_exists(normal)) {
        EXPECT_EQ(read_file(in.screen).substr(0, 8), kPngSignature);
    }
    EXPECT_FALSE(file_exists(in.dir + "/out"));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StopSignal,
    ::testing::Values(SignalCase{"SqmatchInterruptedMidRun", "sqmatch", SIGINT, true},
                      SignalCase{"SqmatchTerminatedMidRun", "sqmatch", SIGTERM, true},
                      SignalCase{"AxmatchInterruptedWaitingForAKey", "axmatch", SIGINT, false},
                      SignalCase{"AxmatchTerminatedWaitingForAKey", "axmatch", SIGTERM, false},
                      SignalCase{"SqmatchHungUpMidRun", "sqmatch", SIGHUP, true},
                      SignalCase{"AxmatchHungUpWaitingForAKey", "axmatch", SIGHUP, false},
                      SignalCase{"SqmatchQuitMidRun", "sqmatch", SIGQUIT, true},
                      SignalCase{"AxmatchQuitWaitingForAKey", "axmatch", SIGQUIT, false},
                      SignalCase{"SqmatchBrokenPipeMidRun", "sqmatch", SIGPIPE, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two stop signals close together, as `timeout` and some supervisors send
// them: the abort the first began finishes its writes (the report's end
// record, the text, the screen) whatever the second is.
TEST(TwoStopSignals, CloseTogetherStillEndAsOneAbort) {
    struct Case {
        int first, second;
        int gap_us;  // between them
    };
    const Case cases[] = {
        {SIGTERM, SIGTERM, 0},  {SIGTERM, SIGTERM, 2000}, {SIGINT, SIGTERM, 1000},
        {SIGHUP, SIGHUP, 5000}, {SIGTERM, SIGINT, 300},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.first) + " then " + std::to_string(c.second) +
                                  " after " + std::to_string(c.gap_us) + " us";
        const LongRun in;
        std::string chars;
        for (int t = 0; t < kTemplates; ++t)
            chars += std::string(1, static_cast<char>('A' + t % 26)) + "\n";
        write_file(in.dir + "/t.sup.chars", chars);
        std::vector<std::string> argv = in.argv("sqmatch", true);
        argv.insert(argv.begin() + 1, "--text=" + in.dir + "/t.txt");
        PtyProcess run(argv, in.dir);
        ASSERT_TRUE(run.wait_for_lines(in.report, 4)) << label;
        ASSERT_EQ(kill(run.pid(), c.first), 0);
        if (c.gap_us > 0) usleep(static_cast<useconds_t>(c.gap_us));
        ASSERT_EQ(kill(run.pid(), c.second), 0);
        EXPECT_EQ(run.wait(), 255) << label;
        const std::vector<json> lines = in.lines();
        ASSERT_GE(lines.size(), 4u) << label;
        const size_t frames = lines.size() - 2;
        expect_frames(lines, 1, frames);
        EXPECT_EQ(lines.back(), (json{{"end", "abort"}, {"frames", frames}})) << label;
        EXPECT_EQ(read_file(in.dir + "/t.txt").size(), frames + 1) << label;  // and the line end
        EXPECT_EQ(read_file(in.screen).substr(0, 8), kPngSignature) << label;
    }
}

TEST(Killed, MidRunLeavesOnlyWholeLinesAndEveryFinishedFrame) {
    const LongRun in;
    PtyProcess run(in.argv("sqmatch", true), in.dir);
    ASSERT_TRUE(run.wait_for_lines(in.report, 4));
    ASSERT_EQ(kill(run.pid(), SIGKILL), 0);
    EXPECT_EQ(run.wait(), 128 + SIGKILL);
    const std::vector<json> lines = in.lines_after_kill();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines.front().contains("run"));
    EXPECT_FALSE(lines.back().contains("end")) << "the run had ended before the kill";
    expect_frames(lines, 1, lines.size() - 1);
}

TEST(Killed, WhileWaitingForAKeyKeepsEveryShownFrame) {
    const LongRun in;
    PtyProcess run(in.argv("axmatch", false), in.dir);
    step_frames(run, in, 4);
    ASSERT_EQ(kill(run.pid(), SIGKILL), 0);
    EXPECT_EQ(run.wait(), 128 + SIGKILL);
    const std::vector<json> lines = in.lines();
    ASSERT_EQ(lines.size(), 6u);  // the run line and frames 0 to 4
    expect_frames(lines, 1, 5);
}

TEST(ReaderGone, ReportOnStandardOutputToAClosedPipeRestoresTheTerminal) {
    const LongRun in;
    std::string command;
    for (const std::string& a : in.argv("sqmatch", true)) {
        command += (a.rfind("--report=", 0) == 0 ? std::string("--report=-") : a) + ' ';
    }
    PtyProcess run({"/bin/sh", "-c", command + "| head -c 100 >/dev/null"}, in.dir);
    run.wait();
    EXPECT_TRUE(canonical_with_echo(run.local_modes())) << "terminal left raw";
}

// Polls the terminal's modes until `want` holds, at most limit_s.
template <class Want>
bool modes_become(const PtyProcess& run, Want want, int limit_s = 20) {
    for (int i = 0; i < limit_s * 100; ++i) {
        if (want(run.local_modes())) return true;
        usleep(10000);
    }
    return false;
}

TEST(JobStop, GivesTheTerminalBackAndTakesItAgainOnContinue) {
    const LongRun in;
    PtyProcess run(in.argv("axmatch", false), in.dir);
    step_frames(run, in, 1);
    ASSERT_TRUE(raw(run.local_modes()));
    ASSERT_EQ(kill(run.pid(), SIGTSTP), 0);
    ASSERT_TRUE(run.wait_stopped()) << "Ctrl-Z did not stop the run";
    EXPECT_TRUE(canonical_with_echo(run.local_modes())) << "stopped with the terminal raw";
    ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
    EXPECT_TRUE(modes_become(run, raw)) << "continued without raw mode";
    run.type("x");  // one key, unechoed and unbuffered, takes the next frame
    EXPECT_TRUE(run.wait_for_lines(in.report, 4, 20));
    ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
    EXPECT_EQ(run.wait(), 255);
    EXPECT_EQ(in.lines().back(), (json{{"end", "abort"}, {"frames", 3}}));
}

TEST(BatchRun, LeavesTheTerminalAndItsTypedInputAlone) {
    const LongRun in;
    std::vector<std::string> argv = in.argv("sqmatch", true);
    argv[argv.size() - 5] = in.dir + "/one.img";
    PtyProcess run(argv, in.dir);
    run.type("typed ahead\n");
    EXPECT_EQ(run.wait(), 0);
    EXPECT_TRUE(canonical_with_echo(run.local_modes()));
    EXPECT_EQ(run.unread_input(), "typed ahead\n");
}

// A job-control shell puts the run in a background group of its own: a batch
// run that set the terminal's modes would be stopped there and never end.
TEST(BackgroundRun, BatchEndsWithoutTouchingTheTerminal) {
    const LongRun in;
    std::string command = "set -m; ";
    for (const std::string& a : in.argv("sqmatch", true)) {
        command += (a == in.img ? in.dir + "/one.img" : a) + ' ';
    }
    command += "& wait $!; echo \"status $?\"";
    PtyProcess run({"/bin/sh", "-c", command}, in.dir);
    EXPECT_EQ(run.wait(30), 0);
    EXPECT_NE(run.output().find("status 0"), std::string::npos) << run.output();
    EXPECT_TRUE(canonical_with_echo(run.local_modes()));
}

}  // namespace
}  // namespace match
