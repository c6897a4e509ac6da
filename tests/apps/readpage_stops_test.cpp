// readpage stopped part way keeps what it finished: a stop signal (a second
// one hard behind it included) writes the outputs of the finished pages
// whole and ends with 128 + the signal; a reader of the text that goes away
// and a file size limit are one line and status 1, with no temporary file
// left. And the small edges of its messages and outputs: names printed with
// their control characters escaped, a name that is not UTF-8 the same in
// every output, one line for an undecodable image, "no text found" for a
// page of noise.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "common/report_reading.h"
#include "page/demo_pages.h"

namespace match {
namespace {

namespace fs = std::filesystem;
using testing::make_temp_dir;
using testing::program_path;
using testing::read_file;
using testing::run_process;
using testing::write_file;

using test::count_of;
using test::shell_word;

std::string command(const std::vector<std::string>& args) {
    return test::command_line("readpage", args);
}

// The shell's status for `script`.
int shell(const std::string& script) {
    return run_process({"/bin/sh", "-c", script}).status;
}

std::string text_of(const std::string& page) {
    return run_process({program_path("readpage"), "--no-context", page}).out;
}

struct StopCase {
    int signal;
    bool twice;  // a second signal a millisecond after the first
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << (c.signal == SIGINT ? "SIGINT" : "SIGTERM") << (c.twice ? " twice" : "");
}

class StoppedRun : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedRun, WritesTheFinishedPagesWholeAndEndsWithTheSignal) {
    const StopCase c = GetParam();
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    const std::string one = text_of(page);
    std::vector<std::string> args{"--no-context", "--tsv",    d + "/t.tsv",  "--hocr",
                                  d + "/h.html",  "--report", d + "/r.jsonl"};
    for (int i = 0; i < 40; ++i) args.push_back(page);
    const std::string script =
        "exec " + command(args) + " > " + shell_word(d + "/out") + " 2> " + shell_word(d + "/err");
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
        _exit(127);
    }
    // Stopped once the first page's text is out, the second under way.
    for (int i = 0; i < 3000 && read_file(d + "/out").size() < one.size(); ++i) usleep(2000);
    kill(pid, c.signal);
    if (c.twice) {
        usleep(1000);
        kill(pid, c.signal);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    const std::string out = read_file(d + "/out");
    const size_t pages = count_of(out, "\f") + 1;
    ASSERT_LT(pages, 40u);
    std::string whole = one;
    for (size_t p = 1; p < pages; ++p) whole.append("\f").append(one);
    EXPECT_EQ(out, whole);
    const std::string err = read_file(d + "/err");
    EXPECT_EQ(count_of(err, "\n"), 1u) << err;
    EXPECT_NE(err.find(std::string("stopped by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM")),
              std::string::npos)
        << err;
    const std::string hocr = read_file(d + "/h.html");
    EXPECT_EQ(hocr.substr(hocr.size() - 8), "</html>\n");
    EXPECT_EQ(count_of(hocr, "class=\"ocr_page\""), pages);
    const auto report = testing::report_records(read_file(d + "/r.jsonl"));
    ASSERT_EQ(report.size(), pages + 2);
    EXPECT_EQ(report.back()["pages"], pages);
    EXPECT_NE(report.back().value("stopped", "").find("stopped by"), std::string::npos);
    EXPECT_TRUE(fs::exists(d + "/t.tsv"));
    for (const auto& e : fs::directory_iterator(d))
        EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(ReadpageStops, StoppedRun,
                         ::testing::Values(StopCase{SIGINT, false}, StopCase{SIGTERM, false},
                                           StopCase{SIGTERM, true}),
                         [](const auto& info) {
                             return std::string(info.param.signal == SIGINT ? "Interrupt"
                                                                            : "Terminate") +
                                    (info.param.twice ? "Twice" : "");
                         });

TEST(ReadpageStops, AReaderOfTheTextThatGoesAwayLeavesTheTablesWhole) {
    // One page at a time, so that the reader has gone before the second
    // page's text is out; (read side by side, the three pages' text may
    // all be in the pipe before it goes: the next test).
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    const std::string script = command({"--no-context", "--jobs", "1", "--tsv", d + "/t.tsv",
                                        "--report", d + "/r.jsonl", page, page, page}) +
                               " 2> " + shell_word(d + "/err") + " | head -c 10 > /dev/null";
    ASSERT_EQ(shell(script), 0);
    EXPECT_EQ(read_file(d + "/err"), "readpage: cannot write standard output: Broken pipe\n");
    const auto report = testing::report_records(read_file(d + "/r.jsonl"));
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.back()["type"], "end");
    EXPECT_EQ(report.back()["stopped"], "standard output cannot be written");
    EXPECT_EQ(read_file(d + "/t.tsv").rfind("page\tblock", 0), 0u);
}

TEST(ReadpageStops, PagesReadSideBySideStopAtAReaderThatHasGoneAndLeaveTheTablesWhole) {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    // The reader goes before the first page is read.
    const std::string script = command({"--no-context", "--jobs", "3", "--tsv", d + "/t.tsv",
                                        "--report", d + "/r.jsonl", page, page, page, page}) +
                               " 2> " + shell_word(d + "/err") + " | head -c 0 > /dev/null";
    ASSERT_EQ(shell(script), 0);
    EXPECT_EQ(read_file(d + "/err"), "readpage: cannot write standard output: Broken pipe\n");
    const auto report = testing::report_records(read_file(d + "/r.jsonl"));
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.back()["type"], "end");
    EXPECT_EQ(report.back()["stopped"], "standard output cannot be written");
    EXPECT_EQ(report.back()["pages"], 1);  // the page whose text met the closed pipe
    EXPECT_EQ(read_file(d + "/t.tsv").rfind("page\tblock", 0), 0u);
}

TEST(ReadpageStops, AFileSizeLimitIsOneLineAndLeavesNoTemporaryFile) {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    const std::string script =
        "ulimit -f 2; " + command({"--no-context", "--tsv", d + "/t.tsv", page, page, page, page}) +
        " > /dev/null 2> " + shell_word(d + "/err");
    EXPECT_EQ(shell(script), 1);
    EXPECT_EQ(read_file(d + "/err"), "readpage: cannot write " + d + "/t.tsv: File too large\n");
    for (const auto& e : fs::directory_iterator(d))
        EXPECT_EQ(e.path().filename().string().rfind("t.tsv", 0), std::string::npos) << e.path();
}

TEST(ReadpageStops, AFilesControlCharactersAreEscapedInMessages) {
    const std::string d = make_temp_dir();
    const auto r = run_process({"/bin/sh", "-c", command({d + "/bad\033[31m\a.png"}) + " 2>&1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bad\\x1b[31m\\x07.png"), std::string::npos) << r.out;
}

TEST(ReadpageStops, ANameThatIsNotUtf8IsTheSameInEveryOutput) {
    const std::string d = make_temp_dir();
    const std::string page = d + "/caf\xe9.png";
    fs::rename(test::one_line_page(d), page);
    const auto r = run_process(
        {"/bin/sh", "-c",
         command({"--no-context", "--report", d + "/r.jsonl", "--hocr", d + "/h.html", page}) +
             " 2>&1"});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto report = testing::report_records(read_file(d + "/r.jsonl"));
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[1]["file"], d + "/caf\\xe9.png");
    const std::string hocr = read_file(d + "/h.html");
    EXPECT_NE(hocr.find("caf\\xe9.png"), std::string::npos);
    EXPECT_EQ(hocr.find('\xe9'), std::string::npos);
}

// A PNG and a JPEG cut short: the decoders' own lines kept off standard
// error, the refusal one line.
TEST(ReadpageStops, AnUndecodableImageIsOneLine) {
    const std::string d = make_temp_dir();
    PIX* demo = pixRead(test::kDemoPage.c_str());
    pixWrite((d + "/page.jpg").c_str(), demo, IFF_JFIF_JPEG);
    pixDestroy(&demo);
    const std::string png = read_file(test::kDemoPage), jpg = read_file(d + "/page.jpg");
    write_file(d + "/cut.png", png.substr(0, png.size() / 3));
    write_file(d + "/cut.jpg", jpg.substr(0, jpg.size() / 3));
    for (const char* name : {"/cut.png", "/cut.jpg"}) {
        const auto r = run_process(
            {"/bin/sh", "-c", command({"--no-context", d + name}) + " 2>&1 >/dev/null"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "readpage: page 1 of " + d + name + ": the image cannot be decoded\n");
    }
}

// 3 x 3 pixels of ink, and pixel noise (grey and black), read as no text;
// the demo page's line still reads.
TEST(ReadpageStops, APageOfNoiseHoldsNoText) {
    const std::string d = make_temp_dir();
    std::mt19937 random(7);
    const auto write = [&](const std::string& name, int w, int h, auto level) {
        PIX* pix = pixCreate(w, h, 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixSetPixel(pix, x, y, level());
        pixWrite((d + name).c_str(), pix, IFF_PNG);
        pixDestroy(&pix);
    };
    write("/black.png", 3, 3, [] { return 0u; });
    write("/grey-noise.png", 500, 400, [&] { return unsigned(random() % 256); });
    write("/ink-noise.png", 300, 250, [&] { return random() % 10 < 3 ? 0u : 255u; });
    for (const char* name : {"/black.png", "/grey-noise.png", "/ink-noise.png"}) {
        const auto r = run_process({"/bin/sh", "-c", command({d + name}) + " 2>&1"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "readpage: page 1 of " + d + name + ": no text found\n");
    }
    const auto line = run_process({program_path("readpage"), test::one_line_page(d)});
    EXPECT_EQ(line.status, 0);
    EXPECT_EQ(line.out, "Reading a page of print takes more than a\n");
}

}  // namespace
}  // namespace match
