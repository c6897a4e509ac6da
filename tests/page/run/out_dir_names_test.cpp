// The names of a run's pages in its output folder: one rule, no two pages
// sharing a file, whatever folders and endings the inputs have.
#include "page/run/out_dir_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace match {
namespace {

// One row of the naming table: inputs[i] has pages[i] pages, and names[i] lists the names expected
// for them, first page first. The endings apply to the whole run, so two names clash when name
// plus ending gives the same file.
struct NameCase {
    const char* what;
    std::vector<std::string> inputs;
    std::vector<int> pages;
    std::vector<std::string> endings;
    std::vector<std::vector<std::string>> names;
};

class PageNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PageNames, FollowTheRule) {
    const NameCase& c = GetParam();
    std::vector<ImageInput> inputs;
    // The test creates no file for these paths, so the expected names come from the path text and
    // page counts. "-" is an input of empty bytes.
    for (const std::string& in : c.inputs)
        inputs.push_back(in == "-" ? bytes_input("-", {}) : file_input(in));
    EXPECT_EQ(page_names(inputs, c.pages, c.endings), c.names) << c.what;
}

const std::vector<std::string> kText{".txt"};

// In "two endings that meet", x.words with .tsv and x with .words.tsv would both be x.words.tsv,
// so the later input becomes x~2. Likewise page 2 of d.pdf takes d-0002 before d-0002.png can.
// Tests are named by index because gtest allows no spaces in a test name, and the descriptions
// have them.
INSTANTIATE_TEST_SUITE_P(
    OutDir, PageNames,
    ::testing::Values(
        NameCase{"the file's name less its ending",
                 {"a/x.png", "b/y.tif"},
                 {1, 1},
                 kText,
                 {{"x"}, {"y"}}},
        NameCase{"one name in two folders: the paths",
                 {"a/x.png", "b/x.png", "c/z.png"},
                 {1, 1, 1},
                 kText,
                 {{"a_x.png"}, {"b_x.png"}, {"z"}}},
        NameCase{"one name with two endings",
                 {"x.png", "./x.tif"},
                 {1, 1},
                 kText,
                 {{"x.png"}, {"x.tif"}}},
        NameCase{
            "an absolute path", {"/s/x.png", "t/x.png"}, {1, 1}, kText, {{"s_x.png"}, {"t_x.png"}}},
        NameCase{"pages numbered",
                 {"doc.pdf", "one.png"},
                 {3, 1},
                 kText,
                 {{"doc-0001", "doc-0002", "doc-0003"}, {"one"}}},
        NameCase{
            "the same file twice", {"x.png", "x.png"}, {1, 1}, kText, {{"x.png"}, {"x.png~2"}}},
        NameCase{"a numbered page against a file of its name",
                 {"d.pdf", "d-0002.png"},
                 {2, 1},
                 kText,
                 {{"d-0001", "d-0002"}, {"d-0002~2"}}},
        NameCase{"two endings that meet",
                 {"x.words.png", "x.png"},
                 {1, 1},
                 {".tsv", ".words.tsv"},
                 {{"x.words"}, {"x~2"}}},
        NameCase{"standard input", {"-"}, {1}, kText, {{"standard-input"}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(OutFormats, EachHasItsOwnEnding) {
    for (const OutFormat& f : kOutFormats) {
        EXPECT_STREQ(format_ending(f.name), f.ending);
        // Formats are told apart by address, their endings by content: two entries with equal text
        // would write to one file.
        for (const OutFormat& g : kOutFormats)
            if (&f != &g) {
                EXPECT_STRNE(f.ending, g.ending);
            }
        // A manifest lies beside the outputs, so its ending must not be one of theirs.
        EXPECT_STRNE(f.ending, kManifestEnding);
    }
    EXPECT_EQ(format_ending("docx"), nullptr);
}

}  // namespace
}  // namespace match
