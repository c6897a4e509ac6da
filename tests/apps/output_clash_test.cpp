// The tools refuse an output that names one of their inputs or another
// output (the same file, by any name), with one line and a non-zero status,
// before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/text_layout.h"
#include "common/tool_run.h"

namespace match {
namespace {

using test::run_tool;
using test::ScratchDir;

// One refused command line. The args and the message may both hold {D}, which is expanded only
// once the test has its own scratch folder.
struct ClashCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    const char* tool;
    std::vector<std::string> args;  // {D}/ is the scratch folder
    std::string message;            // after "tool: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClashCase; failures then print the case name instead of raw bytes.
void PrintTo(const ClashCase& c, std::ostream* out) {
    *out << c.name;
}

std::string expand(std::string text, const std::string& dir) {
    // Each pass searches from the start and removes one {D}, so the loop ends only if dir itself
    // holds no {D}. With dir "/t/", "{D}s.chars" becomes "/t/s.chars".
    for (size_t at; (at = text.find("{D}")) != std::string::npos;) text.replace(at, 3, dir);
    return text;
}

// Maps names to bytes, so comparing two snapshots shows a file that was added, removed or changed.
std::map<std::string, std::string> contents(const ScratchDir& dir) {
    std::map<std::string, std::string> all;
    for (const std::string& name : dir.entries()) all[name] = test::read_bytes(dir.file(name));
    return all;
}

// A 6 x 8 image of a bar, as a binary PGM.
std::string bar_image() {
    std::string out = "P5\n6 8\n255\n";
    // Each row is 255 255 0 0 255 255: ink in columns 2 and 3, giving 48 pixel bytes after the
    // header.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c) out += char(c >= 2 && c < 4 ? 0 : 255);
    return out;
}

class ToolOutputs : public ::testing::TestWithParam<ClashCase> {};

TEST_P(ToolOutputs, NeverNameAnInputOrEachOther) {
    const ClashCase& c = GetParam();
    // mkframes is needed whichever tool is tested, because the setup below makes E with it.
    if (!test::tool_built(c.tool) || !test::tool_built("mkframes"))
        GTEST_SKIP() << "tools not built";
    if (!std::filesystem::exists(test::kDejaVuSans)) GTEST_SKIP() << "no DejaVu Sans";
    ScratchDir dir;
    // The cases write {D}F.ttf with no slash between, so this prefix has to end in the separator.
    const std::string d = dir.file("");
    // The cases name this copy, so a tool that fails to refuse overwrites only the copy, not the
    // installed font.
    std::filesystem::copy_file(test::kDejaVuSans, dir.file("F.ttf"));
    test::write_bytes(dir.file("A.pgm"), bar_image());
    const auto made =
        run_tool("mkframes", {"--frame", "16", "-o", dir.file("E"), dir.file("A.pgm")});
    ASSERT_EQ(made.status, 0) << made.output;
    // A second name for E, which a comparison of path strings alone would not match.
    ASSERT_EQ(symlink(dir.file("E").c_str(), dir.file("link").c_str()), 0);
    // Taken after the whole setup and before the tool runs, so that any difference comes from the
    // tool.
    const auto before = contents(dir);

    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a, d));
    const auto r = run_tool(c.tool, args);
    EXPECT_NE(r.status, 0);
    // The whole output is compared, so an extra line fails the test as much as a wrong message.
    EXPECT_EQ(r.output, std::string(c.tool) + ": " + expand(c.message, d) + "\n");
    EXPECT_EQ(contents(dir), before) << "a file was written or changed";
}

// Besides plain repeats, the cases reach one file by a ./ spelling, by a link, and by names the
// tools derive: s.chars from -o s, and E.labels from --examples E.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolOutputs,
    ::testing::Values(
        ClashCase{"SupportOverTheFont",
                  "mksupport",
                  {"{D}F.ttf", "-o", "{D}F.ttf"},
                  "-o {D}F.ttf names the input {D}F.ttf (font); refusing to overwrite it"},
        ClashCase{"PreviewOverTheFont",
                  "mksupport",
                  {"{D}F.ttf", "-o", "{D}s", "--preview", "{D}./F.ttf"},
                  "--preview {D}./F.ttf names the input {D}F.ttf (font); refusing to overwrite it"},
        ClashCase{"PreviewOverTheCharacterList",
                  "mksupport",
                  {"{D}F.ttf", "-o", "{D}s", "--preview", "{D}s.chars"},
                  "character list {D}s.chars and --preview {D}s.chars name one file; give each "
                  "its own"},
        ClashCase{"SupportOverTheExamples",
                  "mksupport",
                  {"--examples", "{D}E", "-o", "{D}E"},
                  "-o {D}E names the input {D}E (--examples); refusing to overwrite it"},
        ClashCase{"SupportOverTheExamplesLabels",
                  "mksupport",
                  {"--examples", "{D}E", "-o", "{D}E.labels"},
                  "-o {D}E.labels names the input {D}E.labels (--examples); refusing to "
                  "overwrite it"},
        ClashCase{"FramesOverTheImage",
                  "mkframes",
                  {"--frame", "16", "{D}A.pgm", "-o", "{D}A.pgm"},
                  "-o {D}A.pgm names the input {D}A.pgm (image); refusing to overwrite it"},
        ClashCase{"LabelsOverTheImage",
                  "mkframes",
                  {"--frame", "16", "{D}A.pgm", "-o", "{D}x", "--labels-file", "{D}A.pgm"},
                  "--labels-file {D}A.pgm names the input {D}A.pgm (image); refusing to "
                  "overwrite it"},
        ClashCase{"LabelsOverTheFrames",
                  "mkframes",
                  {"--frame", "16", "{D}A.pgm", "-o", "{D}E", "--labels-file", "{D}E"},
                  "-o {D}E and --labels-file {D}E name one file; give each its own"},
        ClashCase{"SheetOverTheFrames",
                  "showframes",
                  {"--frame", "16", "{D}E", "-o", "{D}E"},
                  "-o {D}E names the input {D}E (frames file); refusing to overwrite it"},
        ClashCase{"SheetOverTheFramesThroughALink",
                  "showframes",
                  {"--frame", "16", "{D}E", "-o", "{D}link"},
                  "-o {D}link names the input {D}E (frames file); refusing to overwrite it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match
