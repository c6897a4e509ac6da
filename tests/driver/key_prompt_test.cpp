// Where a run waits for a key and no window shows it, a prompt on standard
// error says what it waits for, and a key that stops the fitting says so;
// standard output keeps exactly what it always printed. Nothing of it with a
// pipe for input or with --batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/pty_process.h"

namespace match {
namespace {

using namespace match::testing;

// Squares of four points against 16 x 16 frames of four samples each.
struct PromptRun {
    std::string dir = make_temp_dir();
    explicit PromptRun(int frames) {
        std::string records;
        for (int t = 0; t < 62; ++t) {
            const int d = 8 + t % 5;
            records += support_record({{0, 0}, {0, d}, {d, 0}, {d, d}});
        }
        write_file(dir + "/t.sup", records);
        std::string img;
        for (int i = 0; i < frames; ++i) img += packed_frame(16, 16, block(2, 2, 12, 12));
        write_file(dir + "/f.img", img);
    }
    // The program with standard error into err.txt (or left on the terminal).
    std::vector<std::string> shell(const std::string& program, const std::string& options,
                                   bool error_to_file = true) const {
        const std::string command =
            "exec '" + program_path(program) + "' --display=none --seed=3 --report=r.jsonl " +
            options + " t.sup 62 f.img 16 16 out 4" + (error_to_file ? " 2>err.txt" : "");
        return {"/bin/sh", "-c", command};
    }
    std::string err() const { return read_file(dir + "/err.txt"); }
};

TEST(KeyPrompt, SqmatchSaysItWaitsForAKeyToEnd) {
    const PromptRun in(1);
    PtyProcess run(in.shell("sqmatch", ""), in.dir);
    ASSERT_TRUE(run.wait_for_lines(in.dir + "/err.txt", 1, 60)) << run.output();
    EXPECT_EQ(in.err(), "sqmatch: done; press a key to end\n");
    run.type("k");
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(in.err(), "sqmatch: done; press a key to end\n");
}

TEST(KeyPrompt, AxmatchSaysWhatEachKeyDoes) {
    const PromptRun in(3);
    PtyProcess run(in.shell("axmatch", ""), in.dir);
    const std::string first =
        "axmatch: frame 0 shown; press a key for the next frame, Escape to end\n";
    const std::string second =
        "axmatch: frame 1 shown; press a key for the next frame, Escape to end\n";
    ASSERT_TRUE(run.wait_for_lines(in.dir + "/err.txt", 1, 60)) << run.output();
    EXPECT_EQ(in.err(), first);
    run.type("k");
    ASSERT_TRUE(run.wait_for_lines(in.dir + "/err.txt", 2, 60)) << run.output();
    EXPECT_EQ(in.err(), first + second);
    run.type("\x1b");
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(in.err(), first + second);
}

TEST(KeyPrompt, OnTheTerminalThePromptIsTakenOffAfterTheKey) {
    const PromptRun in(1);
    PtyProcess run(in.shell("sqmatch", "", false), in.dir);
    ASSERT_TRUE(run.wait_for_lines(in.dir + "/r.jsonl", 2, 60));
    run.type("k");
    ASSERT_EQ(run.wait(), 0);
    const std::string prompt = "sqmatch: done; press a key to end";
    EXPECT_EQ(run.output(), prompt + "\r" + std::string(prompt.size(), ' ') + "\r");
}

TEST(KeyPrompt, AKeyDuringFittingStopsTheRunAndSaysSo) {
    const PromptRun in(20000);  // far more than the test lets it finish
    PtyProcess run(in.shell("sqmatch", ""), in.dir);
    ASSERT_TRUE(run.wait_for_lines(in.dir + "/r.jsonl", 3, 60));
    run.type("k");
    EXPECT_EQ(run.wait(), 255);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(in.err(),
              "sqmatch: stopped by a key pressed during fitting (--batch ignores keys)\n");
}

TEST(KeyPrompt, NoneWithPipedInputOrInBatchRuns) {
    const PromptRun in(2);
    for (const std::string program : {"sqmatch", "axmatch"}) {
        const ProcessResult piped = run_process(in.shell(program, ""), "kk", in.dir);
        EXPECT_EQ(piped.status, 0) << program;
        EXPECT_EQ(piped.out, "") << program;
        EXPECT_EQ(in.err(), "") << program;

        PtyProcess batch(in.shell(program, "--batch"), in.dir);
        EXPECT_EQ(batch.wait(), 0) << program;
        EXPECT_EQ(batch.output(), "") << program;
        EXPECT_EQ(in.err(), "") << program;
    }
}

}  // namespace
}  // namespace match
