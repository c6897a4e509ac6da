// Start-up in a cluster run: the serial programs' checks and messages, said
// once, every process ending with the same status; and a frames file that
// another process cannot see as the first one does ends the run before any
// frame, with a message naming where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cluster/cluster_runs.h"
#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"
#include "state/version.h"

namespace match {
namespace {

using namespace match::testing;

struct Inputs {
    std::string dir = make_temp_dir();
    Inputs() {
        write_file(dir + "/t.sup", support_record({{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
        write_file(dir + "/f.img", packed_frame(16, 16, block(2, 2, 12, 12)) +
                                       packed_frame(16, 16, block(0, 0, 16, 16)));
    }
};

TEST(ClusterStartup, RefusalsPrintTheSerialMessages) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    const std::vector<std::vector<std::string>> cases = {
        {"t.sup", "3", "f.img", "16", "16", "o"},
        {"--seed=x", "t.sup", "3", "f.img", "16", "16", "o", "4"},
        {"--help"},
        {"missing.sup", "3", "f.img", "16", "16", "o", "4"},
        {"t.sup", "63", "f.img", "16", "16", "o", "4"},
        {"t.sup", "3", "f.img", "16", "16", "o", "0"},
        {"t.sup", "3", "missing.img", "16", "16", "o", "4"},
        {"--report=f.img", "t.sup", "3", "f.img", "16", "16", "o", "4"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::vector<std::string> full = {"--batch", "--display=none"};
        full.insert(full.end(), args.begin(), args.end());
        const std::string label = args[0] + " ... " + args.back();
        const ProcessResult s = run_serial("axmatch", full, in.dir);
        ASSERT_FALSE(s.out.empty()) << label;
        const ProcessResult m = run_cluster(3, "axmatch", full, in.dir);
        EXPECT_EQ(m.status, s.status) << label;
        EXPECT_EQ(m.out, as_cluster_output(s.out, "axmatch")) << label;
    }
}

TEST(ClusterStartup, VersionNamesTheProgram) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    for (const std::string program : {"sqmatch", "axmatch"}) {
        const ProcessResult m = run_cluster(2, program, {"--version"}, in.dir);
        EXPECT_EQ(m.status, 0) << program;
        EXPECT_EQ(m.out, program + "-mpi " + kVersion + "\n") << program;
    }
}

TEST(ClusterStartup, WarnsOfTheFramesFileAsTheSerialRunDoes) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    write_file(in.dir + "/cut.img", read_file(in.dir + "/f.img") + "abc");
    const std::vector<std::string> args = {
        "--batch", "--display=none", "--seed=1", "t.sup", "3", "cut.img", "16", "16", "out", "4"};
    std::vector<std::string> words = mpirun_prefix(2);
    words.push_back(program_path("sqmatch-mpi"));
    words.insert(words.end(), args.begin(), args.end());
    std::string command;
    for (const std::string& w : words) command.append("'").append(w).append("' ");
    command.append("2>err.txt");
    const ProcessResult m = run_process({"/bin/sh", "-c", command}, "", in.dir);
    EXPECT_EQ(m.status, 0) << m.out;
    const std::string warning =
        "warning: cut.img holds 67 bytes, not a whole number of 16 x 16 frames of 32 bytes: the "
        "last 3 bytes are left out\n";
    const std::string err = read_file(in.dir + "/err.txt");
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(err.find(warning), err.rfind(warning)) << "said more than once: " << err;
}

TEST(ClusterStartup, AWindowIsRefused) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    const ProcessResult m = run_cluster(
        2, "sqmatch",
        {"--display=window", "--report=r.jsonl", "t.sup", "3", "f.img", "16", "16", "o", "4"},
        in.dir);
    EXPECT_EQ(m.status, 255);
    EXPECT_NE(m.out.find("--display=window"), std::string::npos) << m.out;
    EXPECT_FALSE(file_exists(in.dir + "/r.jsonl"));
}

// The programs choose Open MPI's messaging layer only where nobody has: a
// layer the user names on mpirun's command line is the one MPI looks for,
// even one that does not exist, so the run fails (with our choice it would
// succeed). Open MPI's own message naming the layer is not asked for: on a
// busy machine its help system may lose it.
TEST(ClusterStartup, TheUsersMessagingLayerIsKept) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    std::vector<std::string> words = mpirun_prefix(2);
    words.insert(words.end(),
                 {"--mca", "pml", "no-such-layer", program_path("sqmatch-mpi"), "--seed=1",
                  "--report=r.jsonl", "t.sup", "3", "f.img", "16", "16", "o", "4"});
    std::string command;
    for (const std::string& w : words) command.append("'").append(w).append("' ");
    command.append("2>err.txt");
    const ProcessResult m = run_process({"/bin/sh", "-c", command}, "", in.dir);
    EXPECT_NE(m.status, 0) << m.out << read_file(in.dir + "/err.txt");
    EXPECT_FALSE(file_exists(in.dir + "/r.jsonl"));
}

// Process 0 in one folder, the others in another: a relative frames path
// then names a different file, or none, for them.
ProcessResult run_split(const std::string& first_dir, const std::string& other_dir,
                        const std::vector<std::string>& args) {
    std::vector<std::string> argv = mpirun_prefix(1);
    const auto add_app = [&](const std::string& dir) {
        argv.insert(argv.end(), {"-wdir", dir, program_path("sqmatch-mpi")});
        argv.insert(argv.end(), args.begin(), args.end());
    };
    add_app(first_dir);
    argv.insert(argv.end(), {":", "-n", "2"});
    add_app(other_dir);
    return run_process(argv);
}

TEST(ClusterStartup, AFramesFileThatDiffersElsewhereEndsTheRunFirst) {
    SKIP_WITHOUT_CLUSTER();
    const Inputs in;
    struct Case {
        const char* what;
        std::string other_frames;  // empty: no frames file there
        const char* says;
    };
    const std::string frame = packed_frame(16, 16, block(2, 2, 12, 12));
    std::string cleared_pixel = packed_frame(16, 16, block(0, 0, 16, 16));
    cleared_pixel[0] = '\x7f';
    const Case cases[] = {
        {"missing", "", "cannot open file f.img on host "},
        {"shorter", frame, "every host must see the same frames file"},
        // One pixel of the second frame cleared: as many samples, other bytes.
        {"other bytes", frame + cleared_pixel,
         "(process 0) (same size, another digest); every host must see the same frames "
         "file\n"},
    };
    for (const Case& c : cases) {
        const std::string other = make_temp_dir();
        if (!c.other_frames.empty()) write_file(other + "/f.img", c.other_frames);
        const ProcessResult m = run_split(
            in.dir, other,
            {"--seed=1", "--report=r.jsonl", "t.sup", "3", "f.img", "16", "16", "o", "4"});
        EXPECT_EQ(m.status, 255) << c.what;
        EXPECT_NE(m.out.find(c.says), std::string::npos) << c.what << ": " << m.out;
        EXPECT_NE(m.out.find("(process 1)"), std::string::npos) << c.what << ": " << m.out;
        const auto report = report_records(read_file(in.dir + "/r.jsonl"));
        ASSERT_EQ(report.size(), 2u) << c.what;
        EXPECT_EQ(report[1]["end"], "error") << c.what;
        EXPECT_EQ(report[1]["frames"], 0) << c.what;
        EXPECT_EQ(report[1]["message"], m.out) << c.what;
    }
}

}  // namespace
}  // namespace match
