// The stages' tables of tuning values: each holds values, every name once
// in the whole listing with a unit and a reason, every value its stage's
// header defines is in its table, and the listing has a line per value;
// docs/readpage.md holds the Markdown listing as the program prints it.
#include "page/outputs/parameter_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

using testing::program_path;
using testing::read_file;
using testing::run_process;

// The header each stage's table is defined in.
struct StageHeader {
    const char* stage;
    const char* path;
};
constexpr StageHeader kHeaders[] = {
    {"image", "src/image/image_params.h"},
    {"model", "src/page/model/model_params.h"},
    {"layout", "src/page/layout/layout_params.h"},
    {"marks", "src/page/marks/marks_params.h"},
    {"characters", "src/page/characters/characters_params.h"},
    {"words", "src/page/words/words_params.h"},
    {"reading", "src/page/reading/reading_params.h"},
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The names of the values the header defines (`inline constexpr Param kX{"x", ...`).
std::multiset<std::string> defined_names(const std::string& header) {
    const std::regex definition(R"re(constexpr\s+Param\s+k\w+\s*\{\s*"([^"]+)")re");
    std::multiset<std::string> names;
    for (std::sregex_iterator it(header.begin(), header.end(), definition), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(ParameterList, EveryStageHasValuesEachNamedOnceWithUnitAndReason) {
    const std::regex lower_case("[a-z][a-z0-9_]*");
    std::set<std::string> seen;
    ASSERT_EQ(stage_params().size(), std::size(kHeaders));
    for (const StageParams& s : stage_params()) {
        EXPECT_FALSE(s.rows.empty()) << s.stage;
        for (const ParamRow& r : s.rows) {
            const std::string name(r.name);
            EXPECT_TRUE(seen.insert(name).second) << s.stage << ": " << name << " twice";
            EXPECT_TRUE(std::regex_match(name, lower_case)) << name;
            EXPECT_FALSE(r.unit.empty()) << name;
            EXPECT_FALSE(r.reason.empty()) << name;
        }
    }
}

TEST(ParameterList, EveryValueAStageHeaderDefinesIsInItsTable) {
    for (size_t i = 0; i < std::size(kHeaders); ++i) {
        const StageParams& s = stage_params()[i];
        ASSERT_EQ(s.stage, kHeaders[i].stage);
        const std::string header =
            read_file(std::string(MATCH_SOURCE_DIR) + "/" + kHeaders[i].path);
        std::multiset<std::string> listed;
        for (const ParamRow& r : s.rows) listed.insert(std::string(r.name));
        EXPECT_EQ(defined_names(header), listed) << kHeaders[i].path;
    }
}

TEST(ParameterList, TheListingHasAHeaderAndALinePerValue) {
    size_t values = 0;
    for (const StageParams& s : stage_params()) values += s.rows.size();
    struct Case {
        ListForm form;
        size_t header_lines;
        const char* first;
    };
    const Case cases[] = {
        {ListForm::text, 1, "stage "},
        {ListForm::markdown, 2, "| stage | name | value | unit | reason |"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = lines_of(parameter_list(c.form));
        ASSERT_EQ(lines.size(), c.header_lines + values);
        EXPECT_EQ(lines.front().rfind(c.first, 0), 0U) << lines.front();
    }
    // The values as the code reads them, by stage and name.
    const std::string text = parameter_list(ListForm::markdown);
    EXPECT_NE(text.find("| image | `sauvola_factor` | 0.55 | Sauvola's k |"), std::string::npos);
    EXPECT_NE(text.find("| characters | `no_fit` | 0.08 | mean global energy |"),
              std::string::npos);
}

// readpage prints the listing without a page to read, and exits.
TEST(ParameterList, TheProgramPrintsTheListing) {
    struct Case {
        std::vector<std::string> args;
        ListForm form;
    };
    const Case cases[] = {
        {{"--print-parameters"}, ListForm::text},
        {{"--print-parameters", "--markdown"}, ListForm::markdown},
        {{"--markdown", "--print-parameters"}, ListForm::markdown},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{program_path("readpage")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto r = run_process(argv);
        EXPECT_EQ(r.status, 0) << c.args.back();
        EXPECT_EQ(r.out, parameter_list(c.form)) << c.args.back();
    }
}

// The table between the markers of the docs' Parameters section is what
// `readpage --print-parameters --markdown` prints, byte for byte.
TEST(ParameterList, TheDocsTableIsTheListing) {
    const std::string docs = read_file(std::string(MATCH_SOURCE_DIR) + "/docs/readpage.md");
    const std::string open = "<!-- parameters -->\n", close = "<!-- /parameters -->";
    const size_t from = docs.find(open), to = docs.find(close);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    ASSERT_LT(from, to);
    const std::string table = docs.substr(from + open.size(), to - from - open.size());
    EXPECT_EQ(table, parameter_list(ListForm::markdown))
        << "docs/readpage.md: put the output of build/readpage --print-parameters --markdown "
           "between the markers";
}

}  // namespace
}  // namespace match
