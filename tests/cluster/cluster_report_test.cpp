// A cluster run writes the serial run's report, byte for byte: both
// programs, several seeds, frames dealt in several chunks to three processes
// whose threads score templates side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cluster/cluster_runs.h"
#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

// Fills a fresh folder with input, runs one command line there through the serial program and then
// under mpirun, and takes the serial result as the expected one. mixed_inputs supplies the folder
// and the number of frames that must yield a record. Both runs have that folder as working
// directory, so relative names mean the same to both, and report and text files get separate names
// (s.* and c.*) to be compared afterwards. Checks on the content itself keep two empty or equally
// wrong outputs from passing as equal.
const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/driver/fixtures/conformance";
// One bit per pixel: a 64 x 64 frame takes 512 bytes.
constexpr int kFrameBytes = 64 * 64 / 8;

// A folder with the reference templates and a frames file that mixes the
// dense speed frame with the glyph frames (the second one is empty), in an
// irregular order, ending with part of a frame.
struct Mixed {
    std::string dir = make_temp_dir();
    // Frames without ink get no record in the report, so this, not the frame count, is what the
    // line counts are checked against.
    int inked = 0;  // frames with ink
};

Mixed mixed_inputs(int frames) {
    Mixed m;
    const std::string& dir = m.dir;
    const std::string glyphs = read_file(kFixtures + "/glyphs.img");
    const std::string dense = read_file(kFixtures + "/speed.img");
    std::string img;
    for (int i = 0; i < frames; ++i) {
        // Picks 0 to 6 are glyph frames, 7 and 8 the dense one. The first six come out as 0, 5, 1,
        // 7, 3, 8: two glyphs, the empty frame, dense, glyph, dense.
        const int pick = (i * 5 + i / 3) % 9;
        m.inked += pick != 1;
        img +=
            pick < 7 ? glyphs.substr(static_cast<size_t>(pick * kFrameBytes), kFrameBytes) : dense;
    }
    // 100 of a frame's 512 bytes: the incomplete tail must add no record in either program.
    img += dense.substr(0, 100);
    write_file(dir + "/f.img", img);
    for (const char* name : {"speed.sup", "glyphs.sup", "glyphs.img"})
        write_file(dir + "/" + name, read_file(kFixtures + "/" + name));
    return m;
}

struct Case {
    const char* program;
    const char* seed;
    std::vector<std::string> args;  // positional
    int frames;                     // frame records of the report
};

TEST(ClusterReport, IsTheSerialReportByteForByte) {
    SKIP_WITHOUT_CLUSTER();
    const Mixed mixed = mixed_inputs(40);
    const std::string& dir = mixed.dir;
    // Of 40 frames, six pick the empty one (i = 2, 7, 12, 29, 34, 39), which leaves 34 records.
    const int n = mixed.inked;
    const std::vector<std::string> speed = {"speed.sup", "62", "f.img", "64", "64", "out", "4"};
    const std::vector<std::string> glyphs = {"glyphs.sup", "10", "glyphs.img", "64",
                                             "64",         "o",  "6"};
    const std::vector<std::string> part = {"glyphs.sup", "10", "part.img", "64", "64", "o", "4"};
    // One byte short of a frame, so the run has no frame at all and must still succeed.
    write_file(dir + "/part.img", std::string(kFrameBytes - 1, '\x7f'));
    // Seed 4000000000 is above the largest signed 32-bit value, 2147483647, but fits in 32
    // unsigned bits.
    const Case cases[] = {
        {"sqmatch", "--seed=5", speed, n},   {"sqmatch", "--seed=4000000000", speed, n},
        {"axmatch", "--seed=5", speed, n},   {"axmatch", "--seed=123", speed, n},
        {"sqmatch", "--seed=99", glyphs, 6}, {"axmatch", "--seed=99", glyphs, 6},
        {"sqmatch", "--seed=1", part, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> serial = {"--batch", "--display=none", c.seed, "--report=s.jsonl"};
        std::vector<std::string> cluster = {"--batch", c.seed, "--threads=2", "--report=c.jsonl"};
        serial.insert(serial.end(), c.args.begin(), c.args.end());
        cluster.insert(cluster.end(), c.args.begin(), c.args.end());
        const ProcessResult s = run_serial(c.program, serial, dir);
        const ProcessResult m = run_cluster(3, c.program, cluster, dir);
        const std::string label = std::string(c.program) + " " + c.seed + " " + c.args[0];
        // Without a good serial run there is nothing to compare with, so this ends the test; the
        // cluster checks below let the other cases go on.
        ASSERT_EQ(s.status, 0) << label << "\n" << s.out;
        EXPECT_EQ(m.status, 0) << label;
        EXPECT_EQ(m.out, s.out) << label;
        const std::string expected = read_file(dir + "/s.jsonl");
        // One line per frame record plus the opening and the end record: 36 lines for 34 inked
        // frames, 2 for the file without a whole frame.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), c.frames + 2) << label;
        EXPECT_EQ(read_file(dir + "/c.jsonl"), expected) << label;
    }
}

// The report's lean form, the candidates' characters and the text.
TEST(ClusterReport, CharactersTextAndLeanFormAreTheSerialOnes) {
    SKIP_WITHOUT_CLUSTER();
    const Mixed mixed = mixed_inputs(12);
    // 10 digits and 2 x 26 letters make 62 names, one a line, matching the 62 templates asked for
    // below.
    std::string chars;
    for (const char c :
         std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        chars += std::string(1, c) + "\n";
    write_file(mixed.dir + "/speed.sup.chars", chars);
    // 5 + 7 = 12, the frames in f.img with the empty ones counted, hence the two text lines
    // expected below.
    write_file(mixed.dir + "/f.img.lines", "5\n7\n");
    const std::vector<std::string> args = {
        "--batch", "--seed=8", "--report-detail=candidates", "speed.sup", "62", "f.img", "64", "64",
        "out",     "4"};
    std::vector<std::string> serial = {"--display=none", "--report=s.jsonl", "--text=s.txt"};
    std::vector<std::string> cluster = {"--report=c.jsonl", "--text=c.txt"};
    serial.insert(serial.end(), args.begin(), args.end());
    cluster.insert(cluster.end(), args.begin(), args.end());
    ASSERT_EQ(run_serial("sqmatch", serial, mixed.dir).status, 0);
    EXPECT_EQ(run_cluster(2, "sqmatch", cluster, mixed.dir).status, 0);
    const std::string expected = read_file(mixed.dir + "/s.jsonl");
    // Equal reports would prove little if both lacked these fields, so their presence is checked
    // first.
    EXPECT_NE(expected.find("\"places\":"), std::string::npos);
    EXPECT_NE(expected.find("\"characters\":"), std::string::npos);
    EXPECT_EQ(read_file(mixed.dir + "/c.jsonl"), expected);
    const std::string text = read_file(mixed.dir + "/s.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_EQ(read_file(mixed.dir + "/c.txt"), text);
}

TEST(ClusterReport, DoesNotDependOnTheNumberOfProcesses) {
    SKIP_WITHOUT_CLUSTER();
    const std::string dir = mixed_inputs(24).dir;
    // The report goes to standard output, so both programs can take the very same arguments and no
    // file names need to differ.
    const std::vector<std::string> args = {
        "--batch", "--display=none", "--seed=7", "--report=-", "speed.sup",
        "62",      "f.img",          "64",       "64",         "out",
        "4"};
    const std::string serial = run_serial("sqmatch", args, dir).out;
    ASSERT_FALSE(serial.empty());
    // One process has no other to share the work with; five do not divide the 24 frames evenly.
    for (const int processes : {1, 2, 5}) {
        const ProcessResult m = run_cluster(processes, "sqmatch", args, dir);
        EXPECT_EQ(m.status, 0) << processes;
        EXPECT_EQ(m.out, serial) << processes << " processes";
    }
}

// Outputs the run cannot use end it as they end a serial run: the same line,
// status 255, and no snapshot written.
TEST(ClusterReport, UnusableOutputsFailTheRunAsSerially) {
    SKIP_WITHOUT_CLUSTER();
    const std::string dir = mixed_inputs(6).dir;
    struct Case {
        std::vector<std::string> outputs;
        std::string out;
    };
    // Linux's /dev/full opens but refuses every write for lack of space. The second case spells
    // one file in two ways, so comparing the option texts alone would not catch it.
    const Case cases[] = {
        {{"--report=/dev/full"}, "cannot write report file /dev/full: No space left on device\n"},
        {{"--screen=o.png", "--report=./o.png"},
         "--screen o.png and --report ./o.png name one file; give each its own\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--batch", "--display=none"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        for (const char* a : {"speed.sup", "62", "f.img", "64", "64", "out", "4"})
            args.push_back(a);
        for (const char* program : {"sqmatch", "axmatch"}) {
            const std::string label = std::string(program) + " " + c.outputs.back();
            const ProcessResult s = run_serial(program, args, dir);
            const ProcessResult m = run_cluster(2, program, args, dir);
            EXPECT_EQ(s.status, 255) << label;
            EXPECT_EQ(m.status, 255) << label;
            // The literal text is checked besides the serial output, so a wording that changed in
            // both programs alike is noticed too.
            EXPECT_EQ(m.out, c.out) << label;
            EXPECT_EQ(m.out, s.out) << label;
            EXPECT_FALSE(file_exists(dir + "/o.png")) << label;
        }
    }
}

}  // namespace
}  // namespace match
