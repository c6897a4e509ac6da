// The programs as processes: usage text, start-up order and every message
// and status of a refused run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "state/version.h"

namespace match {
namespace {

using namespace match::testing;

// The usage text as both programs print it, with {P} where the program name goes. It is compared
// byte for byte, tabs and spaces included.
const std::string kUsage =
    "Description : {P} use thinned ORVELIA use voronoi algorithm\n\n"
    "Usage : {P} support char_num image image_h image_v out_file\n\n"
    "Arguments :\n"
    "    support\t: char support file\n"
    "    char_num\t: # of character support\n"
    "    image\t: input image\n"
    "    image_h\t: image horizontal resolution\n"
    "    image_v\t: image vertical resolution\n"
    "    out_file    : output filename\n"
    "    search_range: 4 for 1/2, 6 for 1/3, 8 for 1/4...\n";

// Replaces each {P} in a copy of the text. The search restarts from the beginning every time, so
// program must not contain {P} itself or the loop would not end.
std::string usage_for(const std::string& program) {
    std::string out = kUsage;
    for (size_t at; (at = out.find("{P}")) != std::string::npos;) out.replace(at, 3, program);
    return out;
}

// A folder with a valid support file and frame file.
struct Inputs {
    // The two paths below are built from dir, so it has to be declared first.
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";
    Inputs() {
        write_file(sup, support_record({{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
        write_file(img, packed_frame(16, 16, block(2, 2, 12, 12)));
    }
};

// Runs the program with nothing on standard input. An empty cwd is the default for tests that pass
// absolute input paths.
ProcessResult run(const std::string& program, std::vector<std::string> args,
                  const std::string& cwd = {}) {
    // The full path is the program's argv[0], which is why usage and option errors are expected to
    // show the path and not the bare name.
    args.insert(args.begin(), program_path(program));
    return run_process(args, "", cwd);
}

TEST(ProgramMessages, WrongArgumentCountPrintsTheUsage) {
    for (const std::string program : {"sqmatch", "axmatch"}) {
        // Seven positionals make a full command line; 6 and 8 are its nearest neighbours on either
        // side.
        for (const size_t count : {0u, 6u, 8u}) {
            const ProcessResult r = run(program, std::vector<std::string>(count, "x"));
            EXPECT_EQ(r.status, 255) << program << " " << count;
            EXPECT_EQ(r.out, usage_for(program_path(program))) << program << " " << count;
        }
    }
}

TEST(ProgramMessages, HelpPrintsUsageAndOptions) {
    const ProcessResult r = run("axmatch", {"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the very start, so this checks that the help begins
    // with the usage text.
    EXPECT_EQ(r.out.rfind(usage_for(program_path("axmatch")), 0), 0u);
    EXPECT_NE(r.out.find("--seed=N"), std::string::npos);
    EXPECT_NE(r.out.find("--report=PATH"), std::string::npos);
}

TEST(ProgramMessages, VersionNamesTheProgramAndEndsTheRun) {
    for (const std::string program : {"sqmatch", "axmatch"}) {
        // Before a whole command line too: nothing is read or opened.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--version"},
              {"--version", "missing.sup", "3", "missing.img", "8", "8", "o", "4"}}) {
            const ProcessResult r = run(program, args);
            EXPECT_EQ(r.status, 0) << program;
            // The version line carries the bare program name, unlike the usage, which shows the
            // path the program was started with.
            EXPECT_EQ(r.out, program + " " + kVersion + "\n") << program;
        }
    }
    EXPECT_NE(run("sqmatch", {"--help"}).out.find("--version"), std::string::npos);
    // --version takes no value, so giving it one is refused like any malformed option.
    EXPECT_EQ(run("sqmatch", {"--version=2"}).status, 255);
}

TEST(ProgramMessages, BadOptionIsNamedBeforeTheUsage) {
    // Seven positionals follow the option, so the usage text is printed because of the option and
    // not because of a wrong count.
    const ProcessResult r = run("sqmatch", {"--colour=red", "a", "3", "b", "8", "8", "o", "4"});
    EXPECT_EQ(r.status, 255);
    const std::string p = program_path("sqmatch");
    EXPECT_EQ(r.out, p + ": unknown option --colour\n" + usage_for(p));
}

TEST(ProgramMessages, RefusedArgumentsNameValueAndRange) {
    const Inputs in;
    struct Case {
        const char* program;
        std::vector<std::string> args;  // char_num image_h image_v search_range
        std::string message;
    };
    // The smallest char_num differs: 3 for sqmatch, 2 for axmatch. 65598 is 65536 + 62 and must be
    // reported whole, not cut to 16 bits and accepted as 62. "abc" reads as 0, so the message
    // names 0. In 256 x 1025 each side is within its range, but 32 bytes a row times 1025 rows
    // make 32800.
    const Case cases[] = {
        {"sqmatch", {"2", "16", "16", "4"}, "invalid char_num 2: the allowed range is 3 to 62\n"},
        {"axmatch", {"1", "16", "16", "4"}, "invalid char_num 1: the allowed range is 2 to 62\n"},
        {"axmatch", {"63", "16", "16", "4"}, "invalid char_num 63: the allowed range is 2 to 62\n"},
        {"sqmatch",
         {"65598", "16", "16", "4"},
         "invalid char_num 65598: the allowed range is 3 to 62\n"},
        {"sqmatch", {"abc", "16", "16", "4"}, "invalid char_num 0: the allowed range is 3 to 62\n"},
        {"sqmatch", {"3", "0", "16", "4"}, "invalid image_h 0: the allowed range is 1 to 32767\n"},
        {"sqmatch",
         {"3", "16", "32768", "4"},
         "invalid image_v 32768: the allowed range is 1 to 32767\n"},
        {"axmatch",
         {"3", "16", "-5", "4"},
         "invalid image_v -5: the allowed range is 1 to 32767\n"},
        {"sqmatch",
         {"3", "256", "1025", "4"},
         "invalid frame size 256 x 1025: a frame takes 32800 bytes; the limit is 32767\n"},
        {"sqmatch",
         {"3", "16", "16", "0"},
         "invalid search_range 0: the allowed range is 1 to 32767\n"},
        {"axmatch",
         {"3", "16", "16", "-4"},
         "invalid search_range -4: the allowed range is 1 to 32767\n"},
    };
    for (const Case& c : cases) {
        // The four values of a case are spread over the command line: char_num goes before the
        // frame file, both sizes after it, and search_range behind the output name.
        const ProcessResult r = run(c.program,
                                    {"--batch", "--display=none", in.sup, c.args[0], in.img,
                                     c.args[1], c.args[2], "out", c.args[3]},
                                    in.dir);
        EXPECT_EQ(r.status, 255) << c.message;
        EXPECT_EQ(r.out, c.message);
        // The arguments are refused before the output file is created, so a bad call leaves
        // nothing behind.
        EXPECT_FALSE(file_exists(in.dir + "/out"));
    }
}

TEST(ProgramMessages, StartupChecksKeepTheirOrder) {
    const Inputs in;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string missing = in.dir + "/none";
    // The first four rows hold more than one bad argument, so the message shows which check comes
    // first. Further down, the value just complained about is made valid and the next check speaks
    // up. The two file messages differ in their first letter, "Cannot" for the support file and
    // "cannot" for the frame file.
    const Case cases[] = {
        // A missing support file is reported before a bad char_num.
        {{missing, "99", in.img, "0", "0", "o", "0"}, "Cannot open file " + missing + "\n"},
        // char_num before the frame size, the frame size before search_range.
        {{in.sup, "99", in.img, "0", "0", "o", "0"},
         "invalid char_num 99: the allowed range is 3 to 62\n"},
        {{in.sup, "5", in.img, "0", "0", "o", "0"},
         "invalid image_h 0: the allowed range is 1 to 32767\n"},
        // search_range before the frame file.
        {{in.sup, "5", missing, "16", "16", "o", "0"},
         "invalid search_range 0: the allowed range is 1 to 32767\n"},
        {{in.sup, "5", missing, "16", "16", "o", "4"}, "cannot open file " + missing + "\n"},
    };
    for (const Case& c : cases) {
        // Only --batch and --display=none are added; neither can be refused, so the message
        // belongs to the positionals.
        std::vector<std::string> args = {"--batch", "--display=none"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = run("sqmatch", args);
        EXPECT_EQ(r.status, 255) << c.message;
        EXPECT_EQ(r.out, c.message);
    }
}

TEST(ProgramMessages, FrameWithTooMuchInkIsRefusedByIndex) {
    const Inputs in;
    // Frame 0 blank, frame 1 with 8192 ink pixels.
    write_file(in.img, packed_frame(128, 128, {}) + packed_frame(128, 128, block(0, 0, 64, 128)));
    // The ink is 64 rows of 128 pixels, 8192 in all and one over the limit. The blank frame ahead
    // of it shows that the index counts from 0 and includes blank frames.
    const ProcessResult r =
        run("axmatch", {"--batch", "--display=none", in.sup, "3", in.img, "128", "128", "o", "4"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "frame 1 has 8192 ink pixels; the limit is 8191\n");
}

TEST(ProgramMessages, OversizedTemplateIsRefusedByIndex) {
    const Inputs in;
    Points many;
    // 301 distinct points in lines of 30: ten full lines and one point at (0, 10). The span is
    // small, so the number of points is the only reason to refuse.
    for (int i = 0; i < 301; ++i) many.emplace_back(i % 30, i / 30);
    // A valid template comes first, so the index in the message has to be 1.
    write_file(in.sup, support_record({{0, 0}, {0, 10}}) + support_record(many));
    const ProcessResult r =
        run("sqmatch", {"--batch", "--display=none", in.sup, "3", in.img, "16", "16", "o", "4"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "template 1 has 301 support points; the limit is 300\n");
}

TEST(ProgramMessages, TopologyWithoutNeighboursStops) {
    const Inputs in;
    // Four points more than 20 units apart pass the density test against 4 samples.
    write_file(in.sup, support_record({{0, 0}, {0, 30}, {30, 0}, {30, 30}}));
    // The closest points are 30 units apart, so no point has a neighbour within 20 and the count
    // to divide by is 0. The run must stop with a message there instead of carrying on with a
    // meaningless energy.
    const ProcessResult r =
        run("sqmatch", {"--batch", "--display=none", in.sup, "3", in.img, "16", "16", "o", "4"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "divide by 0 : count1 in check_energy_topology\n");
}

}  // namespace
}  // namespace match
