// The outputs beside the text, from the program on the demo page: a TSV row
// per character, hOCR with a line and word element for each line and word,
// the JSON Lines report with the page's geometry; each one file per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "page/demo_pages.h"

namespace match {
namespace {

using testing::file_exists;
using testing::make_temp_dir;
using testing::program_path;
using testing::read_file;
using testing::run_process;
using testing::write_file;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A final newline adds no empty last entry: "a\nb\n" gives two lines, so the sizes compared
    // below are counts of rows.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character on, so overlapping matches would count too; the class
    // attributes counted here cannot overlap themselves.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct Outputs {
    std::string text, tsv, hocr, report;
};

// One run over two copies of the one-line page, shared by the tests.
const Outputs& run_with_outputs() {
    // The program runs once, on the first call, and later tests reuse the strings. A failed status
    // is therefore reported only under the test that called first. It is an EXPECT because ASSERT
    // returns without a value, which a lambda returning Outputs does not allow.
    static const Outputs outputs = [] {
        const std::string dir = make_temp_dir();
        const std::string page = test::one_line_page(dir);
        // The same path is given twice, so each output file has to hold two pages, numbered 1 and
        // 2, with the same content.
        const auto r =
            run_process({program_path("readpage"), "--no-context", "--tsv", dir + "/p.tsv",
                         "--hocr", dir + "/p.html", "--report", dir + "/p.jsonl", page, page});
        EXPECT_EQ(r.status, 0);
        return Outputs{r.out, read_file(dir + "/p.tsv"), read_file(dir + "/p.html"),
                       read_file(dir + "/p.jsonl")};
    }();
    return outputs;
}

size_t non_blank_chars(const std::string& text) {
    // Every character read is one code point of UTF-8; U+FFFD takes three bytes.
    size_t n = 0;
    // Blanks, newlines and continuation bytes (10xxxxxx) are left out, so a character counts by
    // its lead byte: of EF BF BD only EF is counted. The unsigned type matters, as a signed char
    // would make these bytes negative and fail the first test.
    for (unsigned char c : text) n += (c > ' ' && (c & 0xC0) != 0x80) ? 1 : 0;
    return n;
}

TEST(ReadpageOutputs, TsvHasARowPerCharacterOfTheText) {
    const Outputs& o = run_with_outputs();
    const std::vector<std::string> rows = lines_of(o.tsv);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(
        rows[0],
        "page\tblock\tline\tword\tchar\tleft\ttop\twidth\theight\ttext\tconfidence\tcandidates");
    // One row is the header; the others must match the characters of both pages' text.
    EXPECT_EQ(rows.size() - 1, non_blank_chars(o.text));
    // Twelve columns make eleven tabs, so a raw tab or line break inside a field would show up
    // here.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), '\t'), 11) << rows[i];
    // rfind at position 0 is a prefix test: page, block, line, word and char all count from 1.
    EXPECT_EQ(rows[1].rfind("1\t1\t1\t1\t1\t", 0), 0u);
    EXPECT_EQ(rows.back().rfind("2\t", 0), 0u);  // the second page's rows follow
}

TEST(ReadpageOutputs, HocrHasTheLinesAndWordsOfTheText) {
    const Outputs& o = run_with_outputs();
    std::istringstream in(o.text);
    size_t words = 0;
    // Words are runs between white space, which is how the text output parts them.
    for (std::string w; in >> w;) ++words;
    // Newlines are counted, blank lines included, so the equality below also requires that the
    // text has no empty line, even between the pages.
    const size_t lines = size_t(std::count(o.text.begin(), o.text.end(), '\n'));
    EXPECT_EQ(o.hocr.rfind("<?xml", 0), 0u);
    EXPECT_EQ(count_of(o.hocr, "class=\"ocr_page\""), 2u);
    EXPECT_EQ(count_of(o.hocr, "class=\"ocr_line\""), lines);
    EXPECT_EQ(count_of(o.hocr, "class=\"ocrx_word\""), words);
    // The leading semicolon means the baseline follows another property in the same title.
    EXPECT_NE(o.hocr.find("; baseline "), std::string::npos);
    EXPECT_NE(o.hocr.find("</html>"), std::string::npos);
}

TEST(ReadpageOutputs, TheReportHoldsEachPageWithItsGeometry) {
    const Outputs& o = run_with_outputs();
    const std::vector<std::string> rows = lines_of(o.report);
    // One row for the run, one for each of the two pages and one for the end, so rows[p] is page
    // p.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(rows[0])["type"], "run");
    for (size_t p = 1; p <= 2; ++p) {
        const auto page = nlohmann::json::parse(rows[p]);
        EXPECT_EQ(page["type"], "page");
        EXPECT_EQ(page["page"], p);
        EXPECT_EQ(page["cols"], 1135);
        EXPECT_EQ(page["rows"], 90);
        const auto& line = page["blocks"][0]["lines"][0];
        EXPECT_GT(line["cap_height"].get<double>(), line["x_height"].get<double>());
        EXPECT_TRUE(line["baseline"].contains("slope"));
    }
    const auto end = nlohmann::json::parse(rows[3]);
    EXPECT_EQ(end["pages"], 2);
    EXPECT_EQ(end["refused"], 0);
}

TEST(ReadpageOutputs, AnOutputThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    const std::string dir = make_temp_dir();
    const std::string path = dir + "/missing-folder/p.tsv";
    const auto r = run_process({program_path("readpage"), "--tsv", path, test::one_line_page(dir)});
    // The folder is never made, so the file cannot be opened, and the run has to end with status 1
    // rather than drop the output.
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(file_exists(path));
}

TEST(ReadpageOutputs, AnOutputNamingAPageOrAnotherOutputIsRefused) {
    const std::string dir = make_temp_dir();
    const std::string page = test::one_line_page(dir);
    const std::string before = read_file(page);
    const std::string second = dir + "/out-2.png";  // page 2's debug image, if read second
    write_file(second, before);
    // In turn: the TSV would overwrite its own page; two outputs name one file spelt differently,
    // so comparing the strings is not enough; page 2's debug image, out-2.png, is the page being
    // read; the same image would fall on a page read later, as the third; and the TSV takes the
    // name of page 2's debug image.
    const std::vector<std::vector<std::string>> cases = {
        {"--tsv", page, page},
        {"--hocr", dir + "/x", "--report", dir + "/./x", page},
        {"--debug-image", dir + "/out.png", page, second},
        {"--debug-image", dir + "/out.png", page, page, second},
        {"--tsv", dir + "/out-2.png", "--debug-image", dir + "/out.png", page, page},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv{program_path("readpage")};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(run_process(argv).status, 1) << args[0];
    }
    // The refusal has to come before anything is written: the existing files keep their bytes, and
    // the outputs that were harmless by themselves are not created either.
    EXPECT_EQ(read_file(page), before);
    EXPECT_EQ(read_file(second), before);
    EXPECT_FALSE(file_exists(dir + "/x"));
    EXPECT_FALSE(file_exists(dir + "/out.png"));
}

}  // namespace
}  // namespace match
