// readpage reads every file within a stated limit: a model, a word list and
// a line of it, a character list, a support file; past it, one line naming
// the file, its size and the limit, at once (a device that never ends is
// never read to its end). A character list shorter than its support file
// is refused as the frame programs refuse it. sqmatch shares the model's
// reader and its limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "page/demo_pages.h"

namespace match {
namespace {

namespace fs = std::filesystem;
using testing::make_temp_dir;
using testing::program_path;
using testing::run_process;
using testing::write_file;

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

struct LimitCase {
    const char* name;
    std::vector<std::string> args;  // before the page; {D} the scratch folder
    std::string says;               // the line after "readpage: "
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ReadLimits, AreOneLineNamingTheFileAndTheLimit) {
    const LimitCase& c = GetParam();
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    fs::copy_file(kData + "/mixed.support", d + "/short.support");
    write_file(d + "/short.support.chars", "0\n1\n2\n3\n4\n");
    fs::copy_file(kData + "/mixed.support", d + "/zero.support");
    fs::create_symlink("/dev/zero", d + "/zero.support.chars");
    // A support file of 2 MB: more than a thousand templates of 300 points.
    std::ofstream(d + "/huge.support", std::ios::binary) << std::string(size_t{2} << 20, '\0');
    write_file(d + "/long-line.txt", "reading\n" + std::string(2000, 'a') + "\npage\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(test::with_dir(a, d));
    args.push_back(page);
    const auto r = run_process({"/usr/bin/timeout", "60", "/bin/sh", "-c",
                                test::command_line("readpage", args) + " 2>&1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string("readpage: ").append(test::with_dir(c.says, d)).append("\n"));
}

INSTANTIATE_TEST_SUITE_P(
    ReadpageLimits, ReadLimits,
    ::testing::Values(
        LimitCase{"AModelWithoutEnd",
                  {"--ranker", "/dev/zero"},
                  "ranking model /dev/zero: more bytes than the limit of 16777216"},
        LimitCase{"AWordListWithoutEnd",
                  {"--lexicon", "/dev/zero"},
                  "word list /dev/zero: more bytes than the limit of 67108864"},
        LimitCase{"AWordListsLongLine",
                  {"--lexicon", "{D}/long-line.txt"},
                  "word list {D}/long-line.txt line 2: 2000 bytes, more than the limit of 1000"},
        LimitCase{"ACharacterListWithoutEnd",
                  {"--templates", "{D}/zero.support"},
                  "{D}/zero.support.chars: more bytes than the limit of 1048576"},
        LimitCase{"ASupportFileTooLarge",
                  {"--templates", "{D}/huge.support"},
                  "templates {D}/huge.support: 2097152 bytes, more than the limit of 1202000 "
                  "(1000 templates of 300 points)"},
        LimitCase{"ACharacterListShorterThanItsSupportFile",
                  {"--templates", "{D}/short.support"},
                  "{D}/short.support.chars names 5 templates; the run reads 62"}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame programs read their model within the same limit; a real
// model's refusals are theirs as before (tests/driver).
TEST(ReadpageLimits, SqmatchReadsItsModelWithinTheLimit) {
    const std::string d = make_temp_dir();
    std::string cmd;
    cmd.append("'").append(program_path("sqmatch")).append("' --batch --display=none");
    cmd.append(" --ranker=/dev/zero ").append(kData).append("/mixed.support 62 ").append(kData);
    cmd.append("/freesans.frames 64 64 ").append(d).append("/out 4 2>&1");
    const auto r = run_process({"/usr/bin/timeout", "60", "/bin/sh", "-c", cmd});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 124) << "read without end";
    EXPECT_NE(r.out.find("ranking model /dev/zero: more bytes than the limit of 16777216"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace match
