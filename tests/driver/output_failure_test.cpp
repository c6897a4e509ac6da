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

// Valid inputs in a fresh directory, so that a refusal can only come from the output options. dir
// must stay the first member, because sup and img are built from it in declaration order.
struct Folder {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";
    Folder() {
        write_file(sup, support_record({{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
        write_file(img, packed_frame(16, 16, block(2, 2, 12, 12)));
    }
    // The options go in before the positionals, where they are still taken as options. The program
    // runs inside dir, so relative output names end up there.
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

TEST(OutputFailure, AReportThatCannotBeWrittenFailsTheRun) {
    const Folder f;
    for (const char* program : {"sqmatch", "axmatch"}) {
        // On Linux /dev/full opens normally and fails on writing, so this exercises the write
        // error and not a failed open.
        const ProcessResult r = f.run(program, {"--report=/dev/full"});
        EXPECT_EQ(r.status, 255) << program;
        EXPECT_EQ(r.out, "cannot write report file /dev/full: No space left on device\n");
    }
}

TEST(OutputFailure, ScreenAndReportMayNotNameOneFile) {
    const Folder f;
    struct Case {
        std::string screen, report;
    };
    // The same file spelled alike, with a leading ./ and as an absolute path; comparing the two
    // strings would catch only the first.
    for (const Case& c :
         {Case{"o.png", "o.png"}, Case{"o.png", "./o.png"}, Case{f.dir + "/o.png", "o.png"}}) {
        const ProcessResult r = f.run("sqmatch", {"--screen=" + c.screen, "--report=" + c.report});
        EXPECT_EQ(r.status, 255) << c.screen << " " << c.report;
        EXPECT_EQ(r.out, "--screen " + c.screen + " and --report " + c.report +
                             " name one file; give each its own\n");
        // The refusal comes before either output is created.
        EXPECT_FALSE(file_exists(f.dir + "/o.png"));
    }
}

}  // namespace
}  // namespace match
