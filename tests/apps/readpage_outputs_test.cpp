// readpage's outputs against what the run reads and against each other:
// an output never names a file the run reads (pages, lists, templates,
// their character list and model, the word list, the bundled set and its
// first reading), by whatever name; an output that cannot be written where
// it is named is refused before any page is read; the text's own failures;
// the outputs locked for the run, and "-" for standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "common/report_reading.h"
#include "page/demo_pages.h"

namespace match {
namespace {

namespace fs = std::filesystem;
using testing::make_temp_dir;
using testing::read_file;
using testing::write_file;

using test::ProgramRun;
using test::shell_word;

// `tail` is shell text put after the arguments, used here for redirections such as "> /dev/full".
ProgramRun readpage(const std::string& dir, const std::vector<std::string>& args,
                    const std::string& tail = {}) {
    return test::run_readpage(dir, args, tail);
}

// Keyed by full path and taken through all subfolders, so two snapshots are equal only if no file
// was added, removed or changed. Folders themselves are not recorded.
std::map<std::string, std::string> contents(const std::string& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) all[e.path().string()] = read_file(e.path().string());
    return all;
}

// The scratch folder of the cases: the one-line page P.png and copies, a
// template set of its own with its list and model, a word list, a copy of
// the bundled data, a folder of pages and a list of pages.
std::string scratch() {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    fs::rename(page, d + "/P.png");
    fs::copy_file(d + "/P.png", d + "/P3.png");
    // Bears the name the second page's debug image gets when --debug-image is dbg.png, so it can
    // stand as an input that a numbered output would hit.
    fs::copy_file(d + "/P.png", d + "/dbg-2.png");
    // A second name for the very file P.png, which only a comparison of files, not of paths, can
    // recognise.
    fs::create_hard_link(d + "/P.png", d + "/hard.png");
    const std::string data = std::string(MATCH_SOURCE_DIR) + "/data";
    fs::copy_file(data + "/mixed.support", d + "/my.support");
    fs::copy_file(data + "/mixed.support.chars", d + "/my.support.chars");
    fs::copy_file(data + "/sqmatch.model", d + "/my.model");
    write_file(d + "/words.txt", "reading\npage\nprint\n");
    fs::create_directory(d + "/data");
    // Cases pass this copy with --data and name its files as outputs, so a run that failed to
    // refuse would overwrite the copy and not the source tree's data.
    for (const char* f : {"page.support", "page.support.chars", "page.model", "mixed.support",
                          "mixed.support.chars", "sqmatch.model"})
        fs::copy_file(data + "/" + f, d + "/data/" + f);
    fs::create_directory(d + "/pages");
    fs::copy_file(d + "/P.png", d + "/pages/a.png");
    write_file(d + "/list", d + "/P.png\n");
    // No more than a header line: the case that uses it must be refused before the page is read,
    // so the rest is not needed.
    write_file(d + "/doc.pdf", "%PDF-1.4\n");
    return d;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    // Compared as the whole of standard error, not searched for, so a second line or a changed
    // word fails the case.
    std::string says;  // after "readpage: "; {D} the scratch folder
};

// gtest finds this by argument lookup and prints the case's name; without it the parameter would
// be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedOutputs : public ::testing::TestWithParam<RefusedCase> {};

// Refused with one line, status 1, before anything is read (the missing
// page would be a line of its own) and with every file as it was.
TEST_P(RefusedOutputs, AreOneLineAndTouchNothing) {
    const RefusedCase& c = GetParam();
    const std::string d = scratch();
    const auto before = contents(d);
    std::vector<std::string> args = c.args;
    // This also gives each case one page more than it lists. AnOutputOverANumberedDebugImage names
    // P.png alone, and it is this second page that makes {D}/out-2.png one of the run's debug
    // images.
    args.push_back("{D}/missing.png");
    // Every case has P.png on standard input, but it matters to StandardInputsFile: there "-" is
    // the page, and the report names the file behind it.
    const ProgramRun r = readpage(d, args, "< {D}/P.png");
    const std::string says = test::with_dir(c.says, d);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "readpage: " + says + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(contents(d), before) << "a file was written or changed";
}

// The first group sets an output against each kind of file a run reads, with the input's role in
// brackets in the message. Some of those files are not on the command line: the character list
// beside the templates, the bundled model, and the set and model of the first reading under
// --data. The rest are two outputs on one file, places that cannot be written, and misuse of "-".
// Names become gtest names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ReadpageOutputs, RefusedOutputs,
    ::testing::Values(
        RefusedCase{"TheTemplates",
                    {"--templates", "{D}/my.support", "--tsv", "{D}/my.support", "{D}/P.png"},
                    "--tsv {D}/my.support names the input {D}/my.support (templates); refusing "
                    "to overwrite it"},
        RefusedCase{
            "TheirCharacterList",
            {"--templates", "{D}/my.support", "--hocr", "{D}/my.support.chars", "{D}/P.png"},
            "--hocr {D}/my.support.chars names the input {D}/my.support.chars "
            "(templates' character list); refusing to overwrite it"},
        RefusedCase{"TheModel",
                    {"--templates", "{D}/my.support", "--ranker", "{D}/my.model", "--report",
                     "{D}/my.model", "{D}/P.png"},
                    "--report {D}/my.model names the input {D}/my.model (templates' model); "
                    "refusing to overwrite it"},
        RefusedCase{"TheWordList",
                    {"--lexicon", "{D}/words.txt", "--tsv", "{D}/words.txt", "{D}/P.png"},
                    "--tsv {D}/words.txt names the input {D}/words.txt (word list); refusing to "
                    "overwrite it"},
        RefusedCase{"TheBundledModel",
                    {"--data", "{D}/data", "--tsv", "{D}/data/page.model", "{D}/P.png"},
                    "--tsv {D}/data/page.model names the input {D}/data/page.model (templates' "
                    "model); refusing to overwrite it"},
        RefusedCase{"TheFirstReadingsSet",
                    {"--data", "{D}/data", "--alto", "{D}/data/mixed.support", "{D}/P.png"},
                    "--alto {D}/data/mixed.support names the input {D}/data/mixed.support "
                    "(first reading's templates); refusing to overwrite it"},
        RefusedCase{"TheFirstReadingsModel",
                    {"--data", "{D}/data", "--tsv-words", "{D}/data/sqmatch.model", "{D}/P.png"},
                    "--tsv-words {D}/data/sqmatch.model names the input {D}/data/sqmatch.model "
                    "(first reading's templates' model); refusing to overwrite it"},
        RefusedCase{"APdf",
                    {"--pdf", "{D}/doc.pdf", "{D}/doc.pdf"},
                    "--pdf {D}/doc.pdf names the input {D}/doc.pdf (page); refusing to "
                    "overwrite it"},
        RefusedCase{"AFoldersFile",
                    {"--tsv", "{D}/pages/a.png", "{D}/pages"},
                    "--tsv {D}/pages/a.png names the input {D}/pages/a.png (page); refusing to "
                    "overwrite it"},
        RefusedCase{"AListsFile",
                    {"--tsv", "{D}/P.png", "@{D}/list"},
                    "--tsv {D}/P.png names the input {D}/P.png (page); refusing to overwrite it"},
        RefusedCase{"TheListItself",
                    {"--hocr", "{D}/list", "@{D}/list"},
                    "--hocr {D}/list names the input {D}/list (list); refusing to overwrite it"},
        RefusedCase{"AHardLinkToAPage",
                    {"--tsv", "{D}/hard.png", "{D}/P.png"},
                    "--tsv {D}/hard.png names the input {D}/P.png (page); refusing to "
                    "overwrite it"},
        RefusedCase{"StandardInputsFile",
                    {"--report", "{D}/P.png", "-"},
                    "--report {D}/P.png names the input /dev/stdin (standard input); refusing "
                    "to overwrite it"},
        RefusedCase{"ANumberedDebugImageOverAPage",
                    {"--debug-image", "{D}/dbg.png", "{D}/P.png", "{D}/dbg-2.png", "{D}/P3.png"},
                    "--debug-image {D}/dbg-2.png names the input {D}/dbg-2.png (page); refusing "
                    "to overwrite it"},
        RefusedCase{"AnOutputOverANumberedDebugImage",
                    {"--tsv", "{D}/out-2.png", "--debug-image", "{D}/out.png", "{D}/P.png"},
                    "--tsv {D}/out-2.png and --debug-image {D}/out-2.png name one file; give "
                    "each its own"},
        RefusedCase{"AMissingFolder",
                    {"--tsv", "{D}/nowhere/out.tsv", "{D}/P.png"},
                    "--tsv {D}/nowhere/out.tsv has no folder {D}/nowhere"},
        RefusedCase{"AFolder",
                    {"--report", "{D}/pages", "{D}/P.png"},
                    "--report {D}/pages is a folder; name a file"},
        RefusedCase{"ADebugImageUnderAFile",
                    {"--debug-image", "{D}/P3.png/dbg.png", "{D}/P.png"},
                    "--debug-image {D}/P3.png/dbg.png {D}/P3.png is not a folder"},
        RefusedCase{"TwoOutputsOnStandardOutput",
                    {"--tsv", "-", "--report", "-", "{D}/P.png"},
                    "--tsv - and --report - both name standard output; give each its own"},
        RefusedCase{"TheDebugImageOnStandardOutput",
                    {"--debug-image", "-", "{D}/P.png"},
                    "--debug-image - : the debug images are files, one a page; name a PATH"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pages with a debug image each: the second page's name is refused as
// the TSV, by its numbered name.
TEST(ReadpageOutputs, EveryDebugImageOfARunCountsByItsNumberedName) {
    const std::string d = scratch();
    // dbg-2.png exists in the scratch folder but is not a page of this run, so the refusal comes
    // from two outputs meeting and not from an input being named.
    const ProgramRun r = readpage(
        d, {"--tsv", "{D}/dbg-2.png", "--debug-image", "{D}/dbg.png", "{D}/P.png", "{D}/P3.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "readpage: --tsv " + d + "/dbg-2.png and --debug-image " + d +
                         "/dbg-2.png name one file; give each its own\n");
    // The first page's debug image would bear the plain name; its absence shows that the run
    // stopped before writing any.
    EXPECT_FALSE(fs::exists(d + "/dbg.png"));
}

TEST(ReadpageOutputs, TheTextThatCannotBeWrittenIsOneLineAndStatusOne) {
    const std::string d = scratch();
    // Two sources of text must report the failure alike: a page's reading, and the parameters,
    // which need no page.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-context", "{D}/P.png"},
          std::vector<std::string>{"--print-parameters"}}) {
        // Writes to /dev/full fail with "No space left on device". A short text may sit in a
        // buffer until it is flushed, so the failure may show only at the end and must still turn
        // the status to 1.
        const ProgramRun r = readpage(d, args, "> /dev/full");
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "readpage: cannot write standard output: No space left on device\n");
    }
}

// Another run's lock on one output: refused at once, naming it, and the
// other outputs not made.
TEST(ReadpageOutputs, AnOutputHeldByAnotherRunIsRefused) {
    const std::string d = scratch();
    write_file(d + "/out.report", "another run's report\n");
    // Opened without O_TRUNC, so the text written above stays for the check at the end.
    const int held = ::open((d + "/out.report").c_str(), O_WRONLY);
    // An flock lock belongs to this one opening of the file, so readpage's own opening of it
    // conflicts although readpage is started by this process. It must be held until the run is
    // over.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // The TSV comes before the report on the command line and must still not be made, so a refusal
    // of any output has to come before the others are created.
    const ProgramRun r =
        readpage(d, {"--tsv", "{D}/out.tsv", "--report", "{D}/out.report", "{D}/P.png"});
    ::close(held);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "readpage: " + d +
                         "/out.report is being written by another run; refusing to write it "
                         "too\n");
    // The refused run must not have emptied the file in opening it to try the lock.
    EXPECT_EQ(read_file(d + "/out.report"), "another run's report\n");
    EXPECT_FALSE(fs::exists(d + "/out.tsv"));
}

// The lock is held from the start to the end: a second run started while
// the first reads is refused, and the first's outputs are all its own.
TEST(ReadpageOutputs, TwoRunsOnOneOutputLeaveOneRunsOutputs) {
    const std::string d = scratch();
    std::string first = "exec ";
    // Three pages keep this run going while the second one starts.
    first.append(test::command_line(
        "readpage", {"--no-context", "--tsv", d + "/out.tsv", "--report", d + "/out.report",
                     d + "/P.png", d + "/P.png", d + "/P.png"}));
    // The first run's errors are kept in a file, to be shown if it does not end with status 0.
    first.append(" > /dev/null 2>").append(d).append("/first.err");
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", first.c_str(), nullptr);
        _exit(127);
    }
    // Waits up to 200 times 10 ms, 2 seconds, for the report to appear, the sign that the first
    // run has opened its outputs.
    for (int i = 0; i < 200 && !fs::exists(d + "/out.report"); ++i) usleep(10000);
    // Other templates and another page file, so anything this run wrote into the report would be
    // foreign to the first run's.
    const ProgramRun second =
        readpage(d, {"--templates", "mixed", "--report", "{D}/out.report", "{D}/P3.png"});
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(d + "/first.err");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("is being written by another run"), std::string::npos) << second.err;
    const auto records = testing::report_records(read_file(d + "/out.report"));
    // A run record, one for each of three pages and a closing one make five; the closing record,
    // at index 4, holds the page count.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4]["pages"], 3);
    // More than three lines: the header and at least one line for each page.
    EXPECT_GT(test::count_of(read_file(d + "/out.tsv"), "\n"), 3u);
}

TEST(ReadpageOutputs, ATableOutputGivenAsDashTakesStandardOutputFromTheText) {
    const std::string d = scratch();
    const ProgramRun report = readpage(d, {"--no-context", "--report", "-", "{D}/P.png"});
    ASSERT_EQ(report.status, 0) << report.err;
    const auto records = testing::report_records(report.out);
    // A run record, one page and a closing record. The whole of standard output is read as
    // records, so the page's text must not be mixed in.
    ASSERT_EQ(records.size(), 3u) << report.out;
    EXPECT_EQ(records[0]["type"], "run");
    EXPECT_EQ(records[1]["type"], "page");
    // The dash must mean standard output and not a file of that name in the scratch folder.
    EXPECT_FALSE(fs::exists(d + "/-"));
    const ProgramRun tsv = readpage(d, {"--no-context", "--tsv", "-", "{D}/P.png"});
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    // rfind from position 0 tests only the start of the output: the header must come first, with
    // no page text before it.
    EXPECT_EQ(tsv.out.rfind("page\tblock\tline", 0), 0u) << tsv.out;
    EXPECT_FALSE(fs::exists(d + "/-"));
}

}  // namespace
}  // namespace match
