// The readpage program end to end: the text of the bundled demo page, the
// blank line between blocks and the form feed between the pages of a TIFF,
// the same text on every thread count, and the one-line errors.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/process_runner.h"
#include "common/pty_process.h"
#include "page/demo_pages.h"

namespace match {
namespace {

using testing::make_temp_dir;
using testing::program_path;
using testing::read_file;
using testing::run_process;
using testing::write_file;

using test::kDemoPage;
using test::one_line_page;

struct Result {
    int status = -1;
    std::string out, err;
};

Result readpage(const std::vector<std::string>& args) {
    const std::string err = make_temp_dir() + "/err";
    // Quoted one by one (built by appending: g++ 12 warns wrongly on
    // a literal plus a string here).
    std::string cmd;
    for (const std::string& a : {program_path("readpage")}) cmd.append("'").append(a).append("'");
    for (const std::string& a : args) cmd.append(" '").append(a).append("'");
    cmd.append(" 2>'").append(err).append("'");
    const auto r = run_process({"/bin/sh", "-c", cmd});
    return {r.status, r.out, read_file(err)};
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Two copies of the one-line page one above the other, far apart: two blocks.
std::string two_block_page(const std::string& dir) {
    PIX* demo = pixRead(one_line_page(dir).c_str());
    const l_int32 w = pixGetWidth(demo), h = pixGetHeight(demo);
    PIX* page = pixCreate(w, 2 * h + 200, 8);
    pixSetAll(page);
    pixRasterop(page, 0, 0, w, h, PIX_SRC, demo, 0, 0);
    pixRasterop(page, 0, h + 200, w, h, PIX_SRC, demo, 0, 0);
    std::string path = dir + "/two-blocks.png";
    pixWrite(path.c_str(), page, IFF_PNG);
    pixDestroy(&page);
    pixDestroy(&demo);
    return path;
}

// The one-line page with a white column drawn down through it at col,
// breaking the letter there into a left and a right piece.
std::string broken_letter_page(const std::string& dir, l_int32 col) {
    PIX* line = pixRead(one_line_page(dir).c_str());
    for (l_int32 y = 0; y < pixGetHeight(line); ++y) pixSetPixel(line, col, y, 255);
    std::string path = dir + "/broken-" + std::to_string(col) + ".png";
    pixWrite(path.c_str(), line, IFF_PNG);
    pixDestroy(&line);
    return path;
}

TEST(ReadpageProgram, ThePiecesOfABrokenLetterAreReadAsOne) {
    const std::string dir = make_temp_dir();
    // Columns through the a of "Reading", the lone "a" and the a of "page".
    for (const l_int32 col : {151, 294, 366}) {
        const std::string page = broken_letter_page(dir, col);
        const Result mended = readpage({"--no-context", page});
        const Result apart = readpage({"--no-context", "--no-merge", page});
        ASSERT_EQ(mended.status, 0) << mended.err;
        EXPECT_EQ(mended.out.substr(0, 14), "Reading a page") << col << ": " << mended.out;
        EXPECT_NE(apart.out.substr(0, 14), "Reading a page") << col << ": " << apart.out;
    }
}

// The one-line page with its thin strokes (what a 3 x 3 opening of its ink
// takes away) faint grey: as a blurred high-contrast face looks, whose
// hairlines every local threshold cuts off.
std::string faint_hairline_page(const std::string& dir) {
    PIX* line = pixRead(one_line_page(dir).c_str());
    PIX* ink = pixThresholdToBinary(line, 128);
    PIX* stems = pixOpenBrick(nullptr, ink, 3, 3);
    PIX* thin = pixSubtract(nullptr, ink, stems);
    PIX* page = pixCreate(pixGetWidth(line), pixGetHeight(line), 8);
    pixSetAll(page);
    pixSetMasked(page, thin, 224);
    pixSetMasked(page, stems, 0);
    std::string path = dir + "/faint-hairlines.png";
    pixWrite(path.c_str(), page, IFF_PNG);
    for (PIX* p : {line, ink, stems, thin, page}) pixDestroy(&p);
    return path;
}

TEST(ReadpageProgram, APageThatReadsBadlyIsReadAgainWithItsFaintStrokesJoined) {
    const std::string dir = make_temp_dir();
    const std::string page = faint_hairline_page(dir);
    const std::string report = dir + "/report.jsonl";
    const Result again = readpage({"--report", report, page});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "Reading a page of print takes more than a\n");
    EXPECT_NE(read_file(report).find("\"hairlines_joined\":true"), std::string::npos);
    const Result once = readpage({"--no-reread", "--report", report, page});
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_NE(once.out, again.out);  // letters fall into their stems: "Readirrg"
    EXPECT_NE(read_file(report).find("\"hairlines_joined\":false"), std::string::npos);
    // A page that reads well is read once, its ink as Sauvola's k made it.
    const Result clean = readpage({"--report", report, one_line_page(dir)});
    ASSERT_EQ(clean.status, 0) << clean.err;
    EXPECT_NE(read_file(report).find("\"hairlines_joined\":false"), std::string::npos);
    EXPECT_NE(read_file(report).find("\"sauvola_k\":0.55"), std::string::npos);
}

TEST(ReadpageProgram, ReadsTheDemoPage) {
    const Result r = readpage({kDemoPage});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
    const std::vector<std::string> truth = words_of(
        "Reading a page of print takes more than a good set of templates: the page is first made "
        "black and white, its lines and words are found, and each letter is put into a frame of "
        "64 by 64 pixels to be matched.");
    const std::vector<std::string> got = words_of(r.out);
    ASSERT_EQ(got.size(), truth.size()) << r.out;
    size_t same = 0;
    for (size_t i = 0; i < got.size(); ++i) same += got[i] == truth[i] ? 1 : 0;
    EXPECT_GE(same * 10, truth.size() * 8) << r.out;  // four words in five at least
}

TEST(ReadpageProgram, BlocksArePartedByABlankLineAndPagesByAFormFeed) {
    const std::string dir = make_temp_dir();
    const std::string page = two_block_page(dir);
    const Result one = readpage({"--no-context", page});
    ASSERT_EQ(one.status, 0) << one.err;
    const size_t gap = one.out.find("\n\n");
    ASSERT_NE(gap, std::string::npos);
    EXPECT_EQ(one.out.find("\n\n", gap + 1), std::string::npos);
    const std::string_view text(one.out);
    EXPECT_EQ(text.substr(0, gap + 1), text.substr(gap + 2));

    const std::string small = one_line_page(dir);
    const std::string tiff = dir + "/pages.tif";
    PIX* demo = pixRead(small.c_str());
    pixWriteTiff(tiff.c_str(), demo, IFF_TIFF_ZIP, "w");
    pixWriteTiff(tiff.c_str(), demo, IFF_TIFF_ZIP, "a");
    pixDestroy(&demo);
    const Result two = readpage({"--no-context", tiff});
    ASSERT_EQ(two.status, 0) << two.err;
    const Result single = readpage({"--no-context", small});
    std::string both = single.out;
    both.push_back('\f');
    both.append(single.out);
    EXPECT_EQ(two.out, both);
}

TEST(ReadpageProgram, TheTextIsTheSameOnEveryThreadCount) {
    const std::string page = one_line_page(make_temp_dir());
    const Result one = readpage({"--no-context", "--threads", "1", page});
    const Result many = readpage({"--no-context", "--threads", "7", page});
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out, many.out);
}

TEST(ReadpageProgram, RefusalsAreOneLineNamingTheInput) {
    const std::string dir = make_temp_dir();
    write_file(dir + "/notes.png", "not an image\n");
    write_file(dir + "/huge.pbm", "P4\n20000 20000\n");
    PIX* blank = pixCreate(300, 200, 8);
    pixSetAll(blank);
    pixWrite((dir + "/blank.png").c_str(), blank, IFF_PNG);
    pixDestroy(&blank);
    struct Case {
        std::string file, says;
    };
    const Case cases[] = {
        {dir + "/missing.png", "cannot open image " + dir + "/missing.png"},
        {dir + "/notes.png", "cannot read image " + dir + "/notes.png"},
        {dir + "/huge.pbm", "20000 x 20000 pixels, more than the limit of 100000000"},
        {dir + "/blank.png", "page 1 of " + dir + "/blank.png: no text found"},
    };
    for (const Case& c : cases) {
        const Result r = readpage({"--no-context", c.file});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("readpage: ", 0), 0u) << r.err;
    }
}

TEST(ReadpageProgram, ARefusedPageLeavesTheOthersRead) {
    const std::string page = one_line_page(make_temp_dir());
    const Result r = readpage({"--no-context", "/nonexistent/page.png", page});
    EXPECT_EQ(r.status, 1);
    // The refused page keeps its place: an empty part before the form feed.
    EXPECT_EQ(r.out, std::string(1, '\f').append(readpage({"--no-context", page}).out));
}

TEST(ReadpageProgram, TheProgressLineIsClearedBeforeTextOnTheSameTerminal) {
    const std::string page = one_line_page(make_temp_dir());
    testing::PtyProcess run({program_path("readpage"), "--no-context", page, page});
    ASSERT_EQ(run.wait(), 0) << run.output();
    const std::string& out = run.output();
    for (const char* progress : {"readpage: page 1 of 2", "readpage: page 2 of 2"}) {
        const size_t at = out.find(progress);
        ASSERT_NE(at, std::string::npos) << out;
        const std::string after = out.substr(at + std::string(progress).size(), 4);
        EXPECT_EQ(after, "\r\033[K") << out;  // cleared before the page's text
    }
    EXPECT_NE(out.find("Reading a page"), std::string::npos) << out;
}

}  // namespace
}  // namespace match
