// Inputs that cannot be meant are named in one warning line each on
// standard error, and the run goes on as given to its normal end, standard
// output untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/pty_process.h"

namespace match {
namespace {

using namespace match::testing;

// A fresh directory with a support file of three identical square templates, matching the char_num
// of 3 that run() passes. The directory is the programs' working directory, so files a test writes
// into it can be named without a path.
struct WarningRun {
    std::string dir = make_temp_dir();
    WarningRun() {
        const std::string square = support_record({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
        write_file(dir + "/t.sup", square + square + square);
    }

    // Status and standard output, standard error in err.
    ProcessResult run(const std::string& program, const std::string& frames,
                      const std::string& size, std::string& err,
                      const std::string& extra = "") const {
        // The redirect keeps standard error apart from the standard output that ProcessResult
        // carries, and exec puts the program in the shell's place so that the status is its own.
        // The extra options stand before t.sup because options are taken only ahead of the first
        // positional. size serves as both image_h and image_v.
        const std::string command = "exec '" + program_path(program) + "' " + extra +
                                    " --batch --display=none --seed=2 --report=r.jsonl t.sup 3 '" +
                                    frames + "' " + size + " " + size + " out 4 2>err.txt";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        // The redirect empties err.txt at each start, so err holds the lines of this run alone.
        err = read_file(dir + "/err.txt");
        return r;
    }
};

// A 16 x 16 frame packs into 32 bytes, so frames(2, ink) is 64 bytes long.
std::string frames(int count, const Points& ink) {
    std::string out;
    for (int i = 0; i < count; ++i) out += packed_frame(16, 16, ink);
    return out;
}

TEST(InputWarnings, NameTheFileAndWhatItLooksLike) {
    const WarningRun in;
    // Rows and columns 2 to 13 carry ink, which leaves a margin on all four sides and so gives no
    // cause for the opposite-edges warning.
    const std::string good = frames(2, block(2, 2, 12, 12));
    struct Case {
        const char* file;
        std::string bytes;
        std::string warning;  // after "warning: "
    };
    // cut.img is 64 + 3 = 67 bytes, which leaves a remainder of 3. line.png (8 + 64 bytes) and
    // scan.pgm (13 + 64) are no whole number of frames either, yet only the image type is named.
    // Points are row and column: wide.img touches columns 0 and 15, empty-and-wide.img rows 0 and
    // 15. Blank frames do not count for the edge check, and one frame clear of the edges is enough
    // to silence it.
    const std::vector<Case> cases = {
        {"good.img", good, ""},
        {"line.png", "\x89PNG\r\n\x1a\n" + good,
         "line.png looks like a PNG image: frames files are made by mkframes"},
        {"scan.pgm", "P5\n16 16\n255\n" + good,
         "scan.pgm looks like a PBM/PGM/PPM image: frames files are made by mkframes"},
        {"cut.img", good + "abc",
         "cut.img holds 67 bytes, not a whole number of 16 x 16 frames of 32 bytes: the last 3 "
         "bytes are left out"},
        {"wide.img", frames(3, {{3, 0}, {7, 15}}),
         "wide.img: the ink of every frame reaches two opposite edges of its 16 x 16: are the "
         "frames of another size, or ink and paper swapped?"},
        {"some-wide.img", frames(1, {{3, 0}, {7, 15}}) + good, ""},
        {"empty-and-wide.img", frames(1, {}) + frames(1, {{0, 3}, {15, 3}}),
         "empty-and-wide.img: the ink of every frame reaches two opposite edges of its 16 x 16: "
         "are the frames of another size, or ink and paper swapped?"},
        {"blank.img", frames(2, {}), ""},
    };
    for (const Case& c : cases) {
        write_file(in.dir + "/" + c.file, c.bytes);
        for (const std::string program : {"sqmatch", "axmatch"}) {
            std::string err;
            const ProcessResult r = in.run(program, c.file, "16", err);
            // The whole of standard error is compared, so a second warning fails the case just as
            // a missing one does.
            EXPECT_EQ(err, c.warning.empty() ? "" : "warning: " + c.warning + "\n") << c.file;
            // The run goes on to its normal end, standard output untouched.
            EXPECT_EQ(r.status, 0) << c.file;
            EXPECT_EQ(r.out, "") << c.file;
            EXPECT_NE(read_file(in.dir + "/r.jsonl").find("{\"end\":\"normal\""), std::string::npos)
                << c.file;
        }
    }
}

TEST(InputWarnings, ARunLongerThanTheScreenSaysSoOnce) {
    const WarningRun in;
    // Exactly as many inked frames as the screen shows whole, so this file must stay silent.
    write_file(in.dir + "/75.img", frames(75, block(2, 2, 12, 12)));
    // Two blank frames and 88 with ink, 13 past the 75 of the message.
    write_file(in.dir + "/90.img", frames(2, {}) + frames(88, block(2, 2, 12, 12)));
    const std::string line =
        "warning: more than 75 frames with ink: the screen shows the first 75 whole, later ones "
        "are drawn over the template strip or below the screen (--report keeps them all)\n";
    std::string err;
    EXPECT_EQ(in.run("sqmatch", "75.img", "16", err, "--screen=s.png").status, 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(in.run("sqmatch", "90.img", "16", err, "--screen=s.png").status, 0);
    EXPECT_EQ(err, line);
    // Nothing to warn about when no window and no --screen file shows the screen.
    EXPECT_EQ(in.run("sqmatch", "90.img", "16", err).status, 0);
    EXPECT_EQ(err, "");
    // axmatch shows its frames page by page.
    EXPECT_EQ(in.run("axmatch", "90.img", "16", err, "--screen=s.png").status, 0);
    EXPECT_EQ(err, "");
}

TEST(InputWarnings, ReachATerminalBeforeTheRun) {
    const WarningRun in;
    write_file(in.dir + "/line.png", "\x89PNG\r\n\x1a\n" + frames(1, block(2, 2, 12, 12)));
    // Started without a shell, so standard error stays on the terminal and arrives in output().
    // The text is searched for rather than compared because a terminal may change line ends.
    PtyProcess run({program_path("sqmatch"), "--batch", "--display=none", "t.sup", "3", "line.png",
                    "16", "16", "out", "4"},
                   in.dir);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_NE(run.output().find("warning: line.png looks like a PNG image"), std::string::npos)
        << run.output();
}

}  // namespace
}  // namespace match
