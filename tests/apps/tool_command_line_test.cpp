// What every tool says about itself: --version names the tool and the
// tree's version, and mkframes' help says which way --threshold cuts.
#include <gtest/gtest.h>

#include <string>

#include "common/tool_run.h"
#include "state/version.h"

namespace match {
namespace {

using test::run_tool;
using test::tool_built;

TEST(ToolCommandLine, VersionNamesTheToolAndEndsTheRun) {
    for (const std::string tool : {"mksupport", "mkframes", "showframes"}) {
        if (!tool_built(tool)) continue;
        const test::ToolResult r = run_tool(tool, {"--version"});
        EXPECT_EQ(r.status, 0) << tool;
        EXPECT_EQ(r.output, tool + " " + kVersion + "\n") << tool;
    }
}

TEST(ToolCommandLine, MkframesHelpSaysWhichWayTheThresholdGoes) {
    if (!tool_built("mkframes")) GTEST_SKIP() << "mkframes not built";
    const test::ToolResult r = run_tool("mkframes", {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("higher keeps only darker pixels"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace match
