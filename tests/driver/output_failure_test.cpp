// Outputs that cannot be written end the run with a message and status 255
// instead of a run that looks successful.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

// One four-point template and one inked 16 x 16 frame, enough for a run to have something to
// report. Each Folder makes its own temporary directory, and run() starts the program there, so
// relative output names given in the options land beside the inputs.
struct Folder {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";
    Folder() {
        write_file(sup, support_record({{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
        write_file(img, packed_frame(16, 16, block(2, 2, 12, 12)));
    }
    ProcessResult run(const std::string& program, std::vector<std::string> options) const {
        std::vector<std::string> argv = {program_path(program), "--batch", "--display=none"};
        argv.insert(argv.end(), options.begin(), options.end());
        for (const std::string& a : {sup, std::string("3"), img, std::string("16"),
                                     std::string("16"), std::string("out"), std::string("4")}) {
            argv.push_back(a);
        }
        return run_process(argv, "", dir);
    }
};

// On Linux /dev/full opens normally but fails each write with ENOSPC, so the failure comes from
// writing the report, not from opening it. The system's own error text has to end the message.
TEST(OutputFailure, AReportThatCannotBeWrittenFailsTheRun) {
    const Folder f;
    for (const char* program : {"sqmatch", "axmatch"}) {
        const ProcessResult r = f.run(program, {"--report=/dev/full"});
        EXPECT_EQ(r.status, 255) << program;
        EXPECT_EQ(r.out, "cannot write report file /dev/full: No space left on device\n");
    }
}

// Past the file size limit (ulimit -f) a write fails as on a full disk: the
// line that did not fit is taken back, the run ends with the message and
// status 255, not killed by SIGXFSZ with a line cut short.
TEST(OutputFailure, TheFileSizeLimitEndsTheRunWithWholeLines) {
    const std::string data = std::string(MATCH_SOURCE_DIR) + "/data";
    const std::string dir = make_temp_dir();
    std::string frames, layout;
    for (int i = 0; i < 8; ++i) frames += read_file(data + "/liberation-serif.frames");
    // The layout adds up to 99 * 5 + 1 = 496 characters, 62 for each of the eight copies. As text
    // that is 99 * 6 + 2 = 596 bytes, just over the single 512-byte block allowed in the --text
    // case: 85 lines make 510 bytes and the 86th would reach 516.
    for (int line = 0; line < 99; ++line) layout += "5\n";  // 6 bytes a line
    write_file(dir + "/f.frames", frames);
    write_file(dir + "/f.frames.lines", layout + "1\n");
    write_file(dir + "/m.support", read_file(data + "/mixed.support"));
    write_file(dir + "/m.support.chars", read_file(data + "/mixed.support.chars"));
    struct Case {
        const char* program;
        const char* output;
        const char* file;
        int blocks;  // the limit in 512-byte blocks
        const char* message;
    };
    const Case cases[] = {
        {"sqmatch", "--report=r.jsonl", "r.jsonl", 24,
         "cannot write report file r.jsonl: File too large\n"},
        {"axmatch", "--report=r.jsonl", "r.jsonl", 40,
         "cannot write report file r.jsonl: File too large\n"},
        {"sqmatch", "--text=t.txt", "t.txt", 1, "cannot write text file t.txt: File too large\n"},
    };
    for (const Case& c : cases) {
        // The limit is set in the shell and inherited through exec, so it binds the program but
        // not the test itself. Because exec replaces the shell, the status read below is the
        // program's own.
        const std::string command = "ulimit -f " + std::to_string(c.blocks) + "; exec '" +
                                    program_path(c.program) + "' --batch --display=none --seed=1 " +
                                    c.output + " m.support 62 f.frames 64 64 out 4";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        const std::string label = std::string(c.program) + " " + c.output;
        EXPECT_EQ(r.status, 255) << label;
        EXPECT_EQ(r.out, c.message) << label;
        const std::string written = read_file(dir + "/" + c.file);
        // Stops the test here on an empty file, since back() on an empty string is undefined.
        ASSERT_FALSE(written.empty()) << label;
        EXPECT_EQ(written.back(), '\n') << label << ": a line cut short";
        EXPECT_LE(written.size(), static_cast<size_t>(c.blocks) * 512) << label;
        // The file must also have come near the limit, so that a run failing early does not pass.
        // The 8200 bytes leave room for the one line taken back: with 24 blocks (12288 bytes) more
        // than 4088 must remain. For the one-block text case this holds at any size.
        EXPECT_GT(written.size() + 8200, static_cast<size_t>(c.blocks) * 512) << label;
        // The cases share one folder and two of them write r.jsonl, so a leftover could otherwise
        // be taken for the next case's output.
        std::remove((dir + "/" + c.file).c_str());
    }
}

TEST(OutputFailure, ScreenAndReportMayNotNameOneFile) {
    const Folder f;
    struct Case {
        std::string screen, report;
    };
    // The same name, a ./ prefix and an absolute path all lead to o.png in the run's folder. No
    // such file exists when a run starts, so the clash has to be found without one, and the
    // message repeats both spellings as given.
    for (const Case& c :
         {Case{"o.png", "o.png"}, Case{"o.png", "./o.png"}, Case{f.dir + "/o.png", "o.png"}}) {
        const ProcessResult r = f.run("sqmatch", {"--screen=" + c.screen, "--report=" + c.report});
        EXPECT_EQ(r.status, 255) << c.screen << " " << c.report;
        EXPECT_EQ(r.out, "--screen " + c.screen + " and --report " + c.report +
                             " name one file; give each its own\n");
        EXPECT_FALSE(file_exists(f.dir + "/o.png"));
    }
}

}  // namespace
}  // namespace match
