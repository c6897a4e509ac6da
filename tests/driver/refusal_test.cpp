// Every way a run is refused (a --ranker model included), end to end on a terminal: the one
// message, the status 255, no out_file created, the report (when one was opened) ended with the
// error and the printed message, the inputs untouched, and the terminal back in its line-by-line,
// echoing mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/pty_process.h"
#include "common/report_reading.h"
#include "recognition/ranking_model.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Runs the two matcher programs on a pseudo-terminal with input they must turn down, and checks
// what each run leaves behind. A table built once by cases(), with the rows of ranker_cases()
// appended, holds one refusal per row, and each row becomes one test. The test body writes the
// row's files and some links into a folder, fills in the placeholders, starts the program there
// and waits for it to end. After that it compares the screen text, the terminal modes, the inputs
// and the report. The expanded message serves twice, as the expected screen text and as the
// message in the report's last record.
const Points kSquare = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
const Points kFar = {{0, 0}, {0, 30}, {30, 0}, {30, 30}};  // no two within 20 units

// Distinct points in rows of 30, so no count is lost to duplicates: 301 points fill ten rows and
// end with (0, 10).
Points many_points(int n) {
    Points out;
    for (int i = 0; i < n; ++i) out.emplace_back(i % 30, i / 30);
    return out;
}

// A 16 x 16 frame of 4 samples.
std::string four_samples() {
    return packed_frame(16, 16, block(2, 2, 12, 12));
}

// Rows are filled by position, so the order of the fields matters: a field added in the middle
// shifts the values of the existing rows. The fields with defaults stand last, which lets a row
// stop after `frames`.
struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> options;  // {D} is the run's folder
    std::string support, image;
    // Kept as text so that a row can pass values such as 0, -4 or 32768 exactly as a user would
    // type them.
    std::vector<std::string> numbers;  // char_num image_h image_v search_range
    std::string message;               // {D} is the run's folder, {P} the program
    // The value also steers the test: from 0 up, the test adds its own --report option and expects
    // exactly this many frame records in it.
    int frames;                        // frames in the report; -1: refused at start-up
    // Changes just the path given to the program. The support bytes are written to {D}/t.sup in
    // every row, whatever path is named here.
    std::string support_arg = "{D}/t.sup";
    std::string image_arg = "{D}/f.img";
    bool usage_follows = false;    // the usage text comes after the message
    bool without_display = false;  // run with DISPLAY and WAYLAND_DISPLAY unset
    std::string model = {};        // written to {D}/m.model when given
    std::string chars = {};        // written to {D}/t.sup.chars when given
};

// A ranking model for the program and support file, with one weight line.
std::string ranking_model(const std::string& program, const std::string& digest,
                          const std::string& weight = "e0 1") {
    return "ranking-model 1\nprogram " + program + "\ntemplates 3 " + digest +
           "\ncombine sum\nfeatures 1 e0\nkind logit\nweights 1\n" + weight + "\nend\n";
}

// The refusals of --ranker: the model's file, its fit to the run, and the
// support file's character list.
std::vector<Case> ranker_cases(const std::string& sup, const std::string& img) {
    const std::vector<uint8_t> bytes(sup.begin(), sup.end());
    // Taken over the very bytes the test later writes to t.sup, so a model carrying this digest
    // fits the run, and a row fails for the one thing it changes.
    const std::string digest = support_digest(bytes);
    const std::vector<std::string> ok = {"3", "16", "16", "4"};
    const std::vector<std::string> with_model = {"--ranker={D}/m.model"};
    const std::string good = ranking_model("sqmatch", digest);
    // Holds what differs between the rows; the loop below adds the program, the inputs and the
    // numbers they share.
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::string model, chars, message;
    };
    const std::vector<Row> rows = {
        {"RankerMissing",
         {"--ranker={D}/none.model"},
         "",
         "",
         "cannot open ranking model {D}/none.model\n"},
        {"RankerOfAnotherVersion", with_model, "ranking-model 2\n", "",
         "{D}/m.model is a ranking model of version 2; this program reads version 1\n"},
        {"RankerMalformed", with_model, ranking_model("sqmatch", digest, "e0 x"), "",
         "{D}/m.model line 8: 'x' is not a finite number\n"},
        {"RankerForTheOtherProgram", with_model, ranking_model("axmatch", digest), "",
         "{D}/m.model is a ranking model for axmatch, not sqmatch\n"},
        {"RankerForAnotherTemplateSet", with_model,
         ranking_model("sqmatch", "fnv1a64:0000000000000000"), "",
         "{D}/m.model was trained for another template set (3 templates, "
         "fnv1a64:0000000000000000) than this run's (3, " +
             digest + ")\n"},
        {"RankerWithAMalformedCharacterList", with_model, good, "A\nBC\n",
         "{D}/t.sup.chars line 2: 2 characters, not 1\n"},
        {"RankerWithAShortCharacterList", with_model, good, "A\nB\n",
         "{D}/t.sup.chars names 2 templates; the run reads 3\n"},
    };
    std::vector<Case> out;
    for (const Row& r : rows) {
        // The positional values end at `frames`, so the path arguments keep their defaults; model
        // and chars are then set by name, which spares repeating the fields in between.
        Case c{r.name, "sqmatch", r.options, sup, img, ok, r.message, -1};
        c.model = r.model;
        c.chars = r.chars;
        out.push_back(c);
    }
    return out;
}

// Replaces each placeholder wherever it occurs: with folder /tmp/a, "{D}/t.sup" becomes
// "/tmp/a/t.sup".
std::string expand(std::string text, const std::string& dir, const std::string& program) {
    for (const auto& [key, value] : {std::pair{"{D}", dir}, std::pair{"{P}", program}}) {
        // The search starts again from the front after each replacement, so a value must not
        // contain its own key or the loop would not end. The 3 is the length of both keys; a
        // longer key would need its own length here.
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, 3, value);
    }
    return text;
}

// The text as the terminal shows it at the end: the terminal turns a line end
// into "\r\n", and any other carriage return starts its line again, so a
// progress line overwritten in place leaves nothing.
std::string as_shown(const std::string& text) {
    // `line` is the line being drawn and moves to `out` when its line end comes. "frame
    // 1\rbad\r\n" gives "bad\n": the first return clears "frame 1", the second is skipped because
    // a newline follows it.
    std::string out, line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (ch == '\r') {
            // The whole line is dropped, not overwritten character by character, so "abc\rx" gives
            // "x".
            line.clear();
        } else if (ch == '\n') {
            out += line + '\n';
            line.clear();
        } else {
            line += ch;
        }
    }
    // Text after the last newline is kept too, so a stray unfinished line makes the comparison
    // with the message fail.
    return out + line;
}

// The table is built on the first call and kept, so the returned reference stays valid and later
// calls give the same rows.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        // Three records, to match the char_num of 3 in `ok`. Three is also the least that sqmatch
        // takes, while axmatch takes two, which is why the last row of the table can run axmatch
        // on two templates.
        const std::string sup =
            support_record(kSquare) + support_record(kSquare) + support_record(kSquare);
        const std::string img = four_samples();
        // Numbers that pass the range checks, for the rows that are about something else.
        const std::vector<std::string> ok = {"3", "16", "16", "4"};
        // Rows about a limit mostly sit one step past it. 1024 x 256 pixels at one bit each are
        // 262144 bits, or 32768 bytes, one over 32767; the 64 x 128 block has 8192 ink pixels, one
        // over 8191; 301 points are one over 300. The wide template runs from -20000 to 20000,
        // which is 40001 units with both ends counted. In rows with a frame count of 0 or more,
        // the count is the number of frames finished before the stop.
        std::vector<Case> c = {
            {"CharNumBelowTheCandidates",
             "sqmatch",
             {},
             sup,
             img,
             {"2", "16", "16", "4"},
             "invalid char_num 2: the allowed range is 3 to 62\n",
             -1},
            {"CharNumAboveTheTable",
             "axmatch",
             {},
             sup,
             img,
             {"63", "16", "16", "4"},
             "invalid char_num 63: the allowed range is 2 to 62\n",
             -1},
            {"ImageWidthZero",
             "sqmatch",
             {},
             sup,
             img,
             {"3", "0", "16", "4"},
             "invalid image_h 0: the allowed range is 1 to 32767\n",
             -1},
            {"ImageHeightBeyond16Bits",
             "axmatch",
             {},
             sup,
             img,
             {"3", "16", "32768", "4"},
             "invalid image_v 32768: the allowed range is 1 to 32767\n",
             -1},
            {"SearchRangeZero",
             "sqmatch",
             {},
             sup,
             img,
             {"3", "16", "16", "0"},
             "invalid search_range 0: the allowed range is 1 to 32767\n",
             -1},
            {"SearchRangeNegative",
             "axmatch",
             {},
             sup,
             img,
             {"3", "16", "16", "-4"},
             "invalid search_range -4: the allowed range is 1 to 32767\n",
             -1},
            {"FrameOneByteTooLarge",
             "sqmatch",
             {},
             sup,
             img,
             {"3", "1024", "256", "4"},
             "invalid frame size 1024 x 256: a frame takes 32768 bytes; the limit is 32767\n",
             -1},
            {"SupportMissing",
             "sqmatch",
             {},
             sup,
             img,
             ok,
             "Cannot open file {D}/none\n",
             -1,
             "{D}/none"},
            {"SupportIsAFolder",
             "axmatch",
             {},
             sup,
             img,
             ok,
             "Cannot open file {D}/sub\n",
             -1,
             "{D}/sub"},
            {"SupportReadFails",
             "axmatch",
             {},
             sup,
             img,
             ok,
             "cannot read support file /proc/self/mem: Input/output error\n",
             -1,
             "/proc/self/mem"},
            {"ImageMissing",
             "axmatch",
             {},
             sup,
             img,
             ok,
             "cannot open file {D}/none\n",
             -1,
             "{D}/t.sup",
             "{D}/none"},
            {"ImageIsAFolder",
             "sqmatch",
             {},
             sup,
             img,
             ok,
             "cannot open file {D}/sub\n",
             -1,
             "{D}/t.sup",
             "{D}/sub"},
            {"ReportFolderMissing",
             "sqmatch",
             {"--report={D}/no/r.jsonl"},
             sup,
             img,
             ok,
             "cannot open report file {D}/no/r.jsonl\n",
             -1},
            {"ReportIsTheSupportThroughALink",
             "sqmatch",
             {"--report={D}/link"},
             sup,
             img,
             ok,
             "--report {D}/link names the input file {D}/t.sup; refusing to overwrite it\n",
             -1},
            {"ReportIsTheImageByAnotherName",
             "axmatch",
             {"--report=./f.img"},
             sup,
             img,
             ok,
             "--report ./f.img names the input file f.img; refusing to overwrite it\n",
             -1,
             "t.sup",
             "f.img"},
            {"ReportIsAPageOfTheScreen",
             "axmatch",
             {"--report={D}/x-P0.png", "--screen={D}/x.png"},
             sup,
             img,
             ok,
             "--screen {D}/x.png writes page {D}/x-P0.png, which is --report {D}/x-P0.png; give "
             "each its own\n",
             -1},
            {"APageIsTheSupport",
             "axmatch",
             {"--screen={D}/pages.png"},
             sup,
             img,
             ok,
             "--screen {D}/pages.png writes page {D}/pages-P12.png, which names the input file "
             "{D}/pages-P12.png; refusing to overwrite it\n",
             -1,
             "{D}/pages-P12.png"},
            {"ScreenIsTheSupport",
             "sqmatch",
             {"--screen={D}/./t.sup"},
             sup,
             img,
             ok,
             "--screen {D}/./t.sup names the input file {D}/t.sup; refusing to overwrite it\n",
             -1},
            {"ScreenIsTheImageThroughALink",
             "axmatch",
             {"--screen={D}/link-img"},
             sup,
             img,
             ok,
             "--screen {D}/link-img names the input file {D}/f.img; refusing to overwrite it\n",
             -1},
            {"NoDisplayForTheWindow",
             "axmatch",
             {"--report={D}/r.jsonl", "--display=window"},
             sup,
             img,
             ok,
             "Graphics error: no window could be opened: no display reachable (neither DISPLAY "
             "nor WAYLAND_DISPLAY is set)\n",
             -1,
             "{D}/t.sup",
             "{D}/f.img",
             false,
             true},
            {"UnknownOption",
             "sqmatch",
             {"--report={D}/r.jsonl", "--colour=red"},
             sup,
             img,
             ok,
             "{P}: unknown option --colour\n",
             -1,
             "{D}/t.sup",
             "{D}/f.img",
             true},
            // Refused while running: the report holds every frame before.
            {"FrameWithTooMuchInk",
             "axmatch",
             {},
             sup,
             packed_frame(128, 128, block(10, 10, 12, 12)) +
                 packed_frame(128, 128, block(0, 0, 64, 128)),
             {"3", "128", "128", "4"},
             "frame 1 has 8192 ink pixels; the limit is 8191\n",
             1},
            {"TemplateWithTooManyPoints",
             "sqmatch",
             {},
             support_record(kSquare) + support_record(many_points(301)),
             img,
             ok,
             "template 1 has 301 support points; the limit is 300\n",
             0},
            {"TemplateTooWide",
             "sqmatch",
             {},
             support_record({{-20000, 0}, {20000, 0}, {0, 5}, {0, 10}}) + sup,
             img,
             ok,
             "template 0 spans 40001 grid units; the limit is 32767\n",
             0},
            {"TopologyWithoutNeighbours",
             "sqmatch",
             {},
             support_record(kFar) + sup,
             img,
             ok,
             "divide by 0 : count1 in check_energy_topology\n",
             0},
            // Frame 0 (9 samples) rejects both templates; frame 1 (4 samples)
            // accepts the two points 30 units apart.
            {"TopologyStopAfterAFrame",
             "axmatch",
             {},
             support_record(kSquare) + support_record({{0, 0}, {0, 30}}),
             packed_frame(18, 18, block(0, 0, 18, 18)) + packed_frame(18, 18, block(2, 2, 12, 12)),
             {"2", "18", "18", "4"},
             "divide by 0 : count1 in check_energy_topology\n",
             1},
        };
        // Given the same sup and img as the rows above, so the digest in the models belongs to the
        // support file that is written.
        const std::vector<Case> ranker = ranker_cases(sup, img);
        c.insert(c.end(), ranker.begin(), ranker.end());
        return c;
    }();
    return all;
}

// GoogleTest finds this through the namespace of Case and prints the row's name on a failure;
// without it the raw bytes of the struct would be shown.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Adds nothing of its own; it ties the test body to Case as its parameter type.
class Refusal : public ::testing::TestWithParam<Case> {};

TEST_P(Refusal, OneMessageStatus255NothingHalfWrittenTerminalRestored) {
    const Case& c = GetParam();
    const std::string dir = make_temp_dir();
    // The same path is the program's first argument and the value of {P}, since the unknown-option
    // message and the usage text begin with the name the program was started by.
    const std::string program = program_path(c.program);
    // Both inputs are written even when a row names another path, because their bytes are compared
    // at the end.
    write_file(dir + "/t.sup", c.support);
    write_file(dir + "/f.img", c.image);
    if (!c.model.empty()) write_file(dir + "/m.model", c.model);
    if (!c.chars.empty()) write_file(dir + "/t.sup.chars", c.chars);
    // A folder for the rows that pass one where a file is expected.
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    // The links give the inputs second names, so these rows are refused only if the program
    // compares the files themselves and not the spelling of their paths. The last link has the
    // name of a page that --screen={D}/pages.png would write.
    ASSERT_EQ(symlink((dir + "/t.sup").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/f.img").c_str(), (dir + "/link-img").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/t.sup").c_str(), (dir + "/pages-P12.png").c_str()), 0);

    // These defaults stand before the row's own options, so that --display=window in a row can
    // override --display=none.
    std::vector<std::string> argv = {program, "--batch", "--display=none"};
    if (c.without_display) {
        // env removes the two variables and then becomes the program, so the exit status and the
        // terminal modes seen below are still the program's.
        argv.insert(argv.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
    }
    for (const std::string& o : c.options) argv.push_back(expand(o, dir, program));
    // rfind with position 0 is a prefix test. Just the first option is looked at, so a row that
    // wants its report checked must list --report first.
    const bool report_given =
        c.frames >= 0 || (!c.options.empty() && c.options[0].rfind("--report=", 0) == 0);
    if (c.frames >= 0) argv.push_back("--report=" + dir + "/r.jsonl");
    // The positional order is support file, char_num, image file, image_h, image_v, out_file,
    // search_range, so the numbers are not passed side by side.
    for (const std::string& a :
         {expand(c.support_arg, dir, program), c.numbers[0], expand(c.image_arg, dir, program),
          c.numbers[1], c.numbers[2], std::string("out"), c.numbers[3]}) {
        argv.push_back(a);
    }

    // Started inside the folder, which makes "out", "./f.img" and "t.sup" resolve there.
    PtyProcess run(argv, dir);
    // The run must have ended before its output and the terminal modes are read, or both could
    // still change.
    EXPECT_EQ(run.wait(), 255);
    const std::string message = expand(c.message, dir, program);
    const std::string printed = as_shown(run.output());
    if (c.usage_follows) {
        // The usage text is long and not compared word for word: the message must come first, and
        // the usage line must appear somewhere.
        EXPECT_EQ(printed.substr(0, message.size()), message);
        EXPECT_NE(printed.find("Usage : " + program), std::string::npos);
    } else {
        // Full equality, so a second message or a leftover progress line fails the test.
        EXPECT_EQ(printed, message);
    }
    // The modes belong to the terminal and not to the process, so a raw mode that was not undone
    // would still be set after the exit.
    const tcflag_t modes = run.local_modes();
    EXPECT_TRUE((modes & ICANON) != 0 && (modes & ECHO) != 0) << "terminal left raw";

    EXPECT_FALSE(file_exists(dir + "/out"));
    // The links lead to these two files, so a write through one of them would show up here as
    // well.
    EXPECT_EQ(read_file(dir + "/t.sup"), c.support);
    EXPECT_EQ(read_file(dir + "/f.img"), c.image);
    if (!report_given) return;
    // A report refused at start-up may not exist; one that exists is ended.
    const std::string report_path = dir + "/r.jsonl";
    // Rows whose report has another name, such as {D}/link or {D}/no/r.jsonl, also leave here,
    // since nothing creates r.jsonl for them.
    if (c.frames < 0 && !file_exists(report_path)) return;
    const std::vector<json> lines = report_records(read_file(report_path));
    ASSERT_FALSE(lines.empty());
    // A start-up refusal counts as 0 frames, not -1. The message keeps its closing newline, and
    // the whole record is compared, so an additional key would fail.
    const json end = {
        {"end", "error"}, {"frames", c.frames < 0 ? 0 : c.frames}, {"message", message}};
    EXPECT_EQ(lines.back(), end);
    if (c.frames >= 0) {
        // With one finished frame the report has three lines.
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.frames) + 2);  // run, frames, end
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Programs, Refusal, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match
