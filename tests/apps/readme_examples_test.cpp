// The example commands of the documents, taken from the files themselves so
// that they cannot drift: every line of a ```sh block that starts with
// build/ runs as written, in order, from a folder that has the build and the
// bundled data where the repository root has them, and must succeed.
//
// An example's output is shown the same way: when a ```sh block is followed
// by a plain ``` block, with nothing but blank lines between them, the plain
// block is the standard output of the sh block's last command, and that
// command must print exactly its lines (each ended by a line feed). What the
// command writes on standard error is not compared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/tool_run.h"

namespace match {
namespace {

using namespace match::testing;

// One ```sh block: the commands that start with build/ (a line ending in a
// backslash goes on on the next one), and the output its last line shows.
struct Example {
    std::vector<std::string> commands;
    std::string last_line;
    std::optional<std::string> output;
};

std::vector<Example> examples_of(const std::string& markdown) {
    std::istringstream in(markdown);
    std::vector<Example> examples;
    enum class Block { none, sh, output, other } block = Block::none;
    bool after_sh = false;  // only blank lines since an sh block ended
    std::string line, command;
    while (std::getline(in, line)) {
        if (block == Block::none && line.rfind("```", 0) == 0) {
            if (line == "```sh") {
                examples.emplace_back();
                block = Block::sh;
            } else if (line == "```" && after_sh) {
                examples.back().output = "";
                block = Block::output;
            } else {
                block = Block::other;
            }
            after_sh = false;
            continue;
        }
        if (block != Block::none && line == "```") {
            after_sh = block == Block::sh;
            block = Block::none;
            continue;
        }
        switch (block) {
            case Block::none:
                if (!line.empty()) after_sh = false;
                break;
            case Block::sh:
                command += line;
                if (!command.empty() && command.back() == '\\') {
                    command.back() = ' ';
                    break;
                }
                if (command.rfind("build/", 0) == 0) examples.back().commands.push_back(command);
                if (!command.empty()) examples.back().last_line = command;
                command.clear();
                break;
            case Block::output:
                *examples.back().output += line + "\n";
                break;
            case Block::other:
                break;
        }
    }
    return examples;
}

TEST(ReadmeExamples, TheCommandsOfTheShBlocksAreFound) {
    const std::vector<Example> found = examples_of(
        "text\n```sh\nbuild/a x \\\n  y\nscripts/b\n```\nbuild/c\n```\nbuild/d\n```"
        "\n```sh\nbuild/e\n```\n");
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].commands, (std::vector<std::string>{"build/a x    y"}));
    EXPECT_EQ(found[1].commands, (std::vector<std::string>{"build/e"}));
    EXPECT_FALSE(found[0].output || found[1].output);
}

TEST(ReadmeExamples, APlainBlockRightAfterIsTheLastCommandsOutput) {
    const std::vector<Example> found =
        examples_of("```sh\nbuild/a\nbuild/b\n```\n\n```\nline 1\n\nline 3\n```\n");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].commands, (std::vector<std::string>{"build/a", "build/b"}));
    EXPECT_EQ(found[0].last_line, "build/b");
    EXPECT_EQ(found[0].output, "line 1\n\nline 3\n");
}

TEST(ReadmeExamples, TextBetweenTheBlocksLeavesTheExampleWithoutOutput) {
    const std::vector<Example> found =
        examples_of("```sh\nbuild/a\n```\nIt prints:\n```\nx\n```\n```json\n{}\n```\n");
    ASSERT_EQ(found.size(), 1U);
    EXPECT_FALSE(found[0].output);
}

TEST(ReadmeExamples, RunAsWrittenAndPrintWhatTheyShow) {
    for (const std::string tool : {"mksupport", "mkframes"}) {
        if (!test::tool_built(tool)) GTEST_SKIP() << tool << " not built";
    }
    if (access(MATCH_BINARY_DIR "/readpage", X_OK) != 0) GTEST_SKIP() << "readpage not built";
    const std::string source = MATCH_SOURCE_DIR;
    for (const char* document :
         {"README.md", "docs/usage.md", "docs/readpage.md", "docs/tools.md", "data/README.md"}) {
        const std::vector<Example> examples = examples_of(read_file(source + "/" + document));
        ASSERT_FALSE(examples.empty()) << document << " has no examples";
        const std::string dir = make_temp_dir();
        ASSERT_EQ(symlink(MATCH_BINARY_DIR, (dir + "/build").c_str()), 0);
        ASSERT_EQ(symlink((source + "/data").c_str(), (dir + "/data").c_str()), 0);
        for (const Example& example : examples) {
            if (example.output) {
                ASSERT_FALSE(example.commands.empty() ||
                             example.commands.back() != example.last_line)
                    << document << ": the output shown after `" << example.last_line
                    << "` belongs to no command the test runs (one starting with build/)";
            }
            for (const std::string& command : example.commands) {
                // No window, and the end-of-run key wait met by the end of input.
                const ProcessResult r = run_process({"/usr/bin/env", "-u", "DISPLAY", "-u",
                                                     "WAYLAND_DISPLAY", "/bin/sh", "-c", command},
                                                    "", dir);
                EXPECT_EQ(r.status, 0) << document << ": " << command << "\n" << r.out;
                if (example.output && &command == &example.commands.back()) {
                    EXPECT_EQ(r.out, *example.output) << document << ": " << command;
                }
            }
        }
    }
}

}  // namespace
}  // namespace match
