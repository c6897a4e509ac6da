// No output names any file the run reads: the support file, the frames file,
// the character list and the line layout beside them, and the --ranker
// model, by its name, another spelling or a link; axmatch's pages included.
// A refused output is never touched, the inputs stay as they were, and a run
// refused before its text is opened leaves no older text at the path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

// A folder with the bundled templates, their characters, two frames of
// Liberation Serif with a line layout, both models, and links to the list.
struct Inputs {
    std::string dir = make_temp_dir();
    std::map<std::string, std::string> files;  // every input by name, as written
    Inputs() {
        const std::string frames = read_file(kData + "/liberation-serif.frames").substr(0, 2048);
        files = {{"m.support", read_file(kData + "/mixed.support")},
                 {"m.support.chars", read_file(kData + "/mixed.support.chars")},
                 {"line.frames", frames},
                 {"line.frames.lines", "4\n"},
                 {"s.model", read_file(kData + "/sqmatch.model")},
                 {"pg-P0.png", read_file(kData + "/axmatch.model")}};
        for (const auto& [name, bytes] : files) write_file(dir + "/" + name, bytes);
        EXPECT_EQ(::symlink("m.support.chars", (dir + "/chars-link").c_str()), 0);
    }
    ProcessResult run(const std::string& program, const std::string& options) const {
        const std::string range = program == "sqmatch" ? "4" : "6";
        const std::string command = "exec '" + program_path(program) +
                                    "' --batch --display=none --seed=2 " + options +
                                    " m.support 62 line.frames 64 64 out " + range + " 2>/dev/null";
        return run_process({"/bin/sh", "-c", command}, "", dir);
    }
};

TEST(InputIdentity, AnOutputNamingAnyFileTheRunReadsIsRefused) {
    struct Case {
        const char* program;
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"sqmatch", "--text=m.support.chars",
         "--text m.support.chars names the input file m.support.chars; refusing to overwrite "
         "it\n"},
        {"sqmatch", "--text=t.txt --screen=line.frames.lines",
         "--screen line.frames.lines names the input file line.frames.lines; refusing to "
         "overwrite it\n"},
        {"sqmatch", "--screen=./line.frames.lines",
         "--screen ./line.frames.lines names the input file line.frames.lines; refusing to "
         "overwrite it\n"},
        {"sqmatch", "--ranker=s.model --report=s.model",
         "--report s.model names the input file s.model; refusing to overwrite it\n"},
        {"sqmatch", "--ranker=s.model --text=s.model",
         "--text s.model names the input file s.model; refusing to overwrite it\n"},
        {"sqmatch", "--report=m.support.chars --text=t.txt",
         "--report m.support.chars names the input file m.support.chars; refusing to overwrite "
         "it\n"},
        {"axmatch", "--report=chars-link",
         "--report chars-link names the input file m.support.chars; refusing to overwrite it\n"},
        {"axmatch", "--ranker=pg-P0.png --screen=pg.png",
         "--screen pg.png writes page pg-P0.png, which names the input file pg-P0.png; refusing "
         "to overwrite it\n"},
        {"axmatch", "--screen=x.png --text=x-P3.png",
         "--screen x.png writes page x-P3.png, which is --text x-P3.png; give each its own\n"},
    };
    for (const Case& c : cases) {
        const Inputs in;
        const std::string label = std::string(c.program) + " " + c.options;
        const ProcessResult r = in.run(c.program, c.options);
        EXPECT_EQ(r.status, 255) << label;
        EXPECT_EQ(r.out, c.message) << label;
        for (const auto& [name, bytes] : in.files)
            EXPECT_EQ(read_file(in.dir + "/" + name), bytes) << label << ": " << name;
        EXPECT_FALSE(file_exists(in.dir + "/pg.png")) << label;
        EXPECT_FALSE(file_exists(in.dir + "/x.png")) << label;
    }
}

// The same outputs that name no input run as before.
TEST(InputIdentity, OutputsBesideTheInputsStillRun) {
    const Inputs in;
    const ProcessResult r =
        in.run("sqmatch", "--ranker=s.model --report=r.jsonl --text=t.txt --screen=s.png");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(in.dir + "/t.txt").size(), 5u);  // four characters and the line end
}

// A run refused before it opens its text leaves none at the path, as it
// leaves no report; a text path that is itself refused is not touched.
TEST(InputIdentity, ARefusedRunLeavesNoOlderText) {
    struct Case {
        const char* options;
        const char* message;
        bool emptied;
    };
    const Case cases[] = {
        {"--text=t.txt --screen=m.support",
         "--screen m.support names the input file m.support; refusing to overwrite it\n", true},
        {"--ranker=none.model --text=t.txt --report=r.jsonl",
         "cannot open ranking model none.model\n", true},
        {"--report=m.support.chars --text=t.txt",
         "--report m.support.chars names the input file m.support.chars; refusing to overwrite "
         "it\n",
         true},
        {"--text=t.txt --report=t.txt",
         "--text t.txt and --report t.txt name one file; give each its own\n", false},
    };
    for (const Case& c : cases) {
        const Inputs in;
        write_file(in.dir + "/t.txt", "an older run's text\n");
        const ProcessResult r = in.run("sqmatch", c.options);
        EXPECT_EQ(r.status, 255) << c.options;
        EXPECT_EQ(r.out, c.message) << c.options;
        EXPECT_EQ(read_file(in.dir + "/t.txt"), c.emptied ? "" : "an older run's text\n")
            << c.options;
        for (const auto& [name, bytes] : in.files)
            EXPECT_EQ(read_file(in.dir + "/" + name), bytes) << c.options << ": " << name;
    }
}

}  // namespace
}  // namespace match
