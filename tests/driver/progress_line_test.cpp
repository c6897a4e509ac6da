// The progress line of batch runs: its text, the frame total from the file
// size, and where it appears: on a terminal's standard error in batch runs,
// nowhere else.
#include "driver/progress_line.h"

#include <gtest/gtest.h>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/pty_process.h"

namespace match {
namespace {

using namespace match::testing;

TEST(ProgressLine, TextNamesFramesRateAndTimeLeft) {
    struct Case {
        int64_t done, total;
        double seconds;
        const char* text;
    };
    // The rate is done / seconds and the time left is the remaining frames over that rate: 50
    // frames in 10 s give 5.0 frames/s, and the other 50 need 0:10. Four frames at 6.0 frames/s
    // need 0.67 s, shown as 0:01, and 99999 s becomes 27:46:39. With nothing done there is no
    // rate; with no frames remaining, or a total below the count, the time left is dropped.
    for (const Case& k : {
             Case{0, 100, 0.0, "frame 0 of 100"},
             Case{50, 100, 10.0, "frame 50 of 100, 5.0 frames/s, 0:10 left"},
             Case{100, 100, 20.0, "frame 100 of 100, 5.0 frames/s"},
             Case{3, 7, 0.5, "frame 3 of 7, 6.0 frames/s, 0:01 left"},
             Case{1, 100000, 1.0, "frame 1 of 100000, 1.0 frames/s, 27:46:39 left"},
             Case{12, 0, 4.0, "frame 12 of 0, 3.0 frames/s"},
         }) {
        EXPECT_EQ(progress_text(k.done, k.total, k.seconds), k.text);
    }
}

TEST(ProgressLine, TotalIsTheWholeFramesInTheFile) {
    const std::string dir = make_temp_dir();
    struct Case {
        size_t bytes;
        int32_t frame_bytes;
        int64_t frames;
    };
    // A partial frame at the end does not count: 28 bytes in frames of 8 give 3, and 7 bytes give
    // 0.
    for (const Case& k :
         {Case{0, 8, 0}, Case{7, 8, 0}, Case{28, 8, 3}, Case{32, 8, 4}, Case{512, 512, 1}}) {
        write_file(dir + "/f.img", std::string(k.bytes, '\0'));
        std::FILE* f = std::fopen((dir + "/f.img").c_str(), "rb");
        EXPECT_EQ(frames_in_file(f, k.frame_bytes), k.frames) << k.bytes << " bytes";
        std::fclose(f);
    }
}

struct ProgressRun {
    std::string dir = make_temp_dir();
    ProgressRun() {
        const std::string fitted = support_record({{0, 0}, {0, 10}, {10, 0}});
        const std::string rejected = support_record({{0, 0}});  // never fitted: no key test
        write_file(dir + "/t.sup", fitted + fitted + fitted);
        write_file(dir + "/rejected.sup", rejected + rejected + rejected);
        std::string img;
        // Every frame has ink, at a place that shifts with k, so none is passed over as blank and
        // the total is 5.
        for (int k = 0; k < 5; ++k) img += packed_frame(16, 16, block(2 + k, 3, 8, 2));
        write_file(dir + "/f.img", img);
    }
    // The file names are relative, so the command works only when started in dir.
    std::vector<std::string> argv(std::vector<std::string> options,
                                  const char* support = "t.sup") const {
        std::vector<std::string> a = {program_path("sqmatch"), "--display=none"};
        a.insert(a.end(), options.begin(), options.end());
        for (const char* s : {support, "3", "f.img", "16", "16", "out", "4"}) a.push_back(s);
        return a;
    }
};

TEST(ProgressLine, ShownOnATerminalInBatchRunsAndClearedAtTheEnd) {
    const ProgressRun run;
    PtyProcess batch(run.argv({"--batch"}), run.dir);
    ASSERT_EQ(batch.wait(), 0) << batch.output();
    const std::string& out = batch.output();
    // Each text follows a carriage return, which takes the cursor back so that it overwrites the
    // one before.
    EXPECT_NE(out.find("\rframe "), std::string::npos) << out;
    EXPECT_NE(out.find(" of 5"), std::string::npos) << out;
    // The end: a carriage return, blanks over the last line, a carriage return.
    ASSERT_GE(out.size(), 3u);
    ASSERT_EQ(out.back(), '\r') << out;
    // The search starts before the final carriage return and finds the one that opens the blanks.
    // With 10 characters and that one at index 4, the blanks are the 10 - 4 - 2 = 4 characters at
    // 5 to 8. The size check above keeps the subtraction from wrapping.
    const size_t before = out.rfind('\r', out.size() - 2);
    ASSERT_NE(before, std::string::npos) << out;
    const std::string blanks = out.substr(before + 1, out.size() - before - 2);
    EXPECT_FALSE(blanks.empty()) << out;
    EXPECT_EQ(blanks.find_first_not_of(' '), std::string::npos) << "not cleared: " << out;

    // Without --batch the run ends by waiting for a key; no progress line.
    PtyProcess interactive(run.argv({}, "rejected.sup"), run.dir);
    // The key is sent without waiting for the prompt. That works only because rejected.sup leaves
    // nothing to fit: a key arriving during fitting would stop the run with status 255.
    interactive.type("k");
    ASSERT_EQ(interactive.wait(), 0) << interactive.output();
    EXPECT_EQ(interactive.output().find("frame "), std::string::npos) << interactive.output();
}

TEST(ProgressLine, NothingWhenStandardErrorIsNotATerminal) {
    const ProgressRun run;
    std::string command;
    // The quotes keep each argument one shell word, and the trailing space matters too: without it
    // the last '4' would join the 2 of 2>err.txt into the argument 42, and standard output would
    // be redirected instead.
    for (const std::string& a : run.argv({"--batch"})) command += "'" + a + "' ";
    const ProcessResult r = run_process({"/bin/sh", "-c", command + "2>err.txt"}, {}, run.dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(run.dir + "/err.txt"), "");
}

}  // namespace
}  // namespace match
