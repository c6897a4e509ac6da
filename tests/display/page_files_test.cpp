// The pages axmatch writes beside its --screen file are the ones
// docs/usage.md names: for --screen=shot.png, shot-P0.png, shot-P1.png and
// so on (one per 25 frames, from 0), and for a name without an extension
// shot-P0; nothing else is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PageFiles, AreTheOnesTheUsageNames) {
    struct Case {
        const char* screen;
        std::vector<std::string> written;  // sorted
        const char* documented;            // as docs/usage.md writes them
    };
    const Case cases[] = {
        {"shot.png",
         {"shot-P0.png", "shot-P1.png", "shot.png"},
         "`--screen=shot.png` writes `shot-P0.png`, `shot-P1.png`"},
        {"shot", {"shot", "shot-P0", "shot-P1"}, "`--screen=shot` writes `shot-P0`"},
    };
    const std::string usage = read_file(std::string(MATCH_SOURCE_DIR) + "/docs/usage.md");
    // 62 frames: two full pages and a last one that only the final screen shows.
    for (const Case& c : cases) {
        const std::string dir = make_temp_dir();
        const std::string out = make_temp_dir();
        const ProcessResult r =
            run_process({program_path("axmatch"), "--batch", "--display=none", "--seed=1",
                         std::string("--screen=") + c.screen, kData + "/mixed.support", "62",
                         kData + "/freesans.frames", "64", "64", out + "/out", "6"},
                        "", dir);
        ASSERT_EQ(r.status, 0) << c.screen << r.out;
        EXPECT_EQ(files_in(dir), c.written) << c.screen;
        EXPECT_NE(usage.find(c.documented), std::string::npos) << c.documented;
    }
    EXPECT_EQ(usage.find("PATH-P<n>"), std::string::npos) << "a page is no PATH-P<n>";
}

}  // namespace
}  // namespace match
