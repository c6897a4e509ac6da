// The characters of a run: with a character list beside the support file
// the report names every frame's candidates' characters, and --text writes
// each frame's top candidate, its lines ending where the page's lines ended.
// What cannot serve is refused with one line when --text needs it, and
// named in a warning when only the report would have used it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

// Three templates named a, b and c; frames of 16 x 16, blank ones among them.
struct TextRun {
    std::string dir = make_temp_dir();
    TextRun() {
        std::string records;
        for (const int d : {8, 10, 12}) records += support_record({{0, 0}, {0, d}, {d, 0}, {d, d}});
        write_file(dir + "/t.sup", records);
        write_file(dir + "/t.sup.chars", "a\nb\nc\n");
        const std::string ink = packed_frame(16, 16, block(2, 2, 12, 12));
        const std::string blank = packed_frame(16, 16, {});
        // Frames 0 to 5; frame 2 is blank.
        write_file(dir + "/f.img", ink + ink + blank + ink + ink + ink);
    }
    ProcessResult run(const std::string& options, std::string* err = nullptr,
                      const std::string& program = "sqmatch") const {
        const std::string command = "exec '" + program_path(program) +
                                    "' --batch --display=none --seed=4 " + options +
                                    " t.sup 3 f.img 16 16 out 4 2>err.txt";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        if (err != nullptr) *err = read_file(dir + "/err.txt");
        return r;
    }
    std::string text() const { return read_file(dir + "/t.txt"); }
    // The top candidate's character of every frame record of the report.
    std::string tops() const {
        std::string out;
        for (const json& line : report_records(read_file(dir + "/r.jsonl")))
            if (line.contains("frame")) out += line.at("characters").at(0).get<std::string>();
        return out;
    }
};

TEST(RunText, ReportNamesTheCandidatesCharactersInBothForms) {
    const TextRun in;
    for (const std::string detail : {"full", "candidates"}) {
        ASSERT_EQ(in.run("--report=r.jsonl --report-detail=" + detail).status, 0);
        const std::vector<json> lines = report_records(read_file(in.dir + "/r.jsonl"));
        ASSERT_EQ(lines.size(), 7u);  // the run, five frames with ink, the end
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            const json& candidates = lines[i].at("candidates");
            const json& characters = lines[i].at("characters");
            ASSERT_EQ(characters.size(), candidates.size()) << detail;
            for (size_t k = 0; k < candidates.size(); ++k)
                EXPECT_EQ(characters[k], std::string(1, "abc"[candidates[k].get<int>()]));
        }
    }
}

TEST(RunText, LinesEndWhereThePageLinesEnded) {
    const TextRun in;
    struct Case {
        const char* layout;  // nullptr: none
        std::vector<size_t> line_lengths;
    };
    // Frame 2 is blank: no character, but its line still ends.
    const std::vector<Case> cases = {
        {nullptr, {5}},     {"2\n4\n", {2, 3}},     {"1\n2\n3\n", {1, 1, 3}},
        {"3\n3\n", {2, 3}}, {"2\n1\n3", {2, 0, 3}},
    };
    for (const Case& c : cases) {
        if (c.layout != nullptr)
            write_file(in.dir + "/f.img.lines", c.layout);
        else
            std::remove((in.dir + "/f.img.lines").c_str());
        std::string err;
        ASSERT_EQ(in.run("--report=r.jsonl --text=t.txt", &err).status, 0) << err;
        EXPECT_EQ(err, "");
        std::string expected;
        const std::string tops = in.tops();
        size_t at = 0;
        for (const size_t n : c.line_lengths) {
            expected += tops.substr(at, n) + "\n";
            at += n;
        }
        EXPECT_EQ(in.text(), expected) << (c.layout ? c.layout : "no layout");
    }
}

TEST(RunText, ALayoutThatDoesNotAddUpIsLeftAsideWithAWarning) {
    const TextRun in;
    write_file(in.dir + "/f.img.lines", "2\n2\n");
    std::string err;
    ASSERT_EQ(in.run("--report=r.jsonl --text=t.txt", &err).status, 0);
    EXPECT_EQ(err,
              "warning: f.img.lines counts 4 frames, f.img holds 6: the text goes on one line\n");
    EXPECT_EQ(in.text(), in.tops() + "\n");
}

TEST(RunText, RefusalsAreOneLine) {
    struct Case {
        const char* options;
        const char* chars;   // the list beside the support file; nullptr: none
        const char* layout;  // nullptr: none
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--text=t.txt", nullptr, nullptr,
         "--text: no character list t.sup.chars beside the support file\n"},
        {"--text=t.txt", "a\nb\n", nullptr,
         "--text: t.sup.chars names 2 characters; char_num asks for 3\n"},
        {"--text=t.txt", "a\nbb\nc\n", nullptr,
         "--text: t.sup.chars line 2: 2 characters, not 1\n"},
        {"--text=t.txt", "a\nb\nc\n", "2\nx\n",
         "--text: f.img.lines line 2: 'x' is not a number of frames from 1 up\n"},
        {"--text=f.img", "a\nb\nc\n", nullptr,
         "--text f.img names the input file f.img; refusing to overwrite it\n"},
        {"--text=r.jsonl --report=r.jsonl", "a\nb\nc\n", nullptr,
         "--text r.jsonl and --report r.jsonl name one file; give each its own\n"},
        {"--text=- --report=-", "a\nb\nc\n", nullptr,
         "--text=- and --report=- both name standard output; give each its own\n"},
    };
    for (const Case& c : cases) {
        const TextRun in;
        std::remove((in.dir + "/t.sup.chars").c_str());
        if (c.chars != nullptr) write_file(in.dir + "/t.sup.chars", c.chars);
        if (c.layout != nullptr) write_file(in.dir + "/f.img.lines", c.layout);
        const ProcessResult r = in.run(c.options);
        EXPECT_EQ(r.status, 255) << c.options;
        // A report on standard output holds its run line and end around the message.
        if (std::string(c.options).find("--report=-") == std::string::npos)
            EXPECT_EQ(r.out, c.message) << c.options;
        else
            EXPECT_NE(r.out.find("}\n" + c.message + "{"), std::string::npos) << r.out;
    }
}

TEST(RunText, WithoutTextAnUnfitListOnlyCostsTheReportItsCharacters) {
    const TextRun in;
    write_file(in.dir + "/t.sup.chars", "a\n\n");
    std::string err;
    const ProcessResult r = in.run("--report=r.jsonl", &err);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(err, "warning: t.sup.chars line 2: empty line; the report goes without characters\n");
    EXPECT_EQ(read_file(in.dir + "/r.jsonl").find("characters"), std::string::npos);
    // No report, no text: the list is not even read.
    EXPECT_EQ(in.run("", &err).status, 0);
    EXPECT_EQ(err, "");
}

TEST(RunText, AxmatchEndedByEscapeKeepsTheFramesItShowed) {
    const TextRun in;
    write_file(in.dir + "/f.img.lines", "2\n4\n");
    // Two keys, then Escape after the third frame with ink (frame 3).
    const std::string command = "exec '" + program_path("axmatch") +
                                "' --display=none --seed=4 --report=r.jsonl --text=t.txt t.sup 3 "
                                "f.img 16 16 out 4 2>err.txt";
    const ProcessResult r = run_process({"/bin/sh", "-c", command}, "kk\x1b", in.dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string tops = in.tops();
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(in.text(), tops.substr(0, 2) + "\n" + tops.substr(2) + "\n");
}

}  // namespace
}  // namespace match
