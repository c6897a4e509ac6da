// The example commands of the READMEs, taken from the files themselves so
// that they cannot drift: every line of a ```sh block that starts with
// build/ runs as written, in order, from a folder that has the build and the
// bundled data where the repository root has them, and must succeed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/tool_run.h"

namespace match {
namespace {

using namespace match::testing;

// The commands of the ```sh blocks that start with build/; a line ending
// in a backslash goes on on the next one.
std::vector<std::string> example_commands(const std::string& markdown) {
    std::istringstream in(markdown);
    std::vector<std::string> commands;
    bool in_sh = false;
    std::string line, command;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            in_sh = !in_sh && line == "```sh";
            continue;
        }
        if (!in_sh) continue;
        command += line;
        if (!command.empty() && command.back() == '\\') {
            command.back() = ' ';
            continue;
        }
        if (command.rfind("build/", 0) == 0) commands.push_back(command);
        command.clear();
    }
    return commands;
}

TEST(ReadmeExamples, TheBlocksAreFound) {
    const std::vector<std::string> found = example_commands(
        "text\n```sh\nbuild/a x \\\n  y\nscripts/b\n```\nbuild/c\n```\nbuild/d\n```"
        "\n```sh\nbuild/e\n```\n");
    EXPECT_EQ(found, (std::vector<std::string>{"build/a x    y", "build/e"}));
}

TEST(ReadmeExamples, RunAsWritten) {
    for (const std::string tool : {"mksupport", "mkframes"}) {
        if (!test::tool_built(tool)) GTEST_SKIP() << tool << " not built";
    }
    const std::string source = MATCH_SOURCE_DIR;
    for (const char* readme : {"README.md", "docs/tools.md", "data/README.md"}) {
        const std::vector<std::string> commands =
            example_commands(read_file(source + "/" + readme));
        ASSERT_FALSE(commands.empty()) << readme << " has no example commands";
        const std::string dir = make_temp_dir();
        ASSERT_EQ(symlink(MATCH_BINARY_DIR, (dir + "/build").c_str()), 0);
        ASSERT_EQ(symlink((source + "/data").c_str(), (dir + "/data").c_str()), 0);
        for (const std::string& command : commands) {
            // No window, and the end-of-run key wait met by the end of input.
            const ProcessResult r = run_process({"/usr/bin/env", "-u", "DISPLAY", "-u",
                                                 "WAYLAND_DISPLAY", "/bin/sh", "-c", command},
                                                "", dir);
            EXPECT_EQ(r.status, 0) << readme << ": " << command << "\n" << r.out;
        }
    }
}

}  // namespace
}  // namespace match
