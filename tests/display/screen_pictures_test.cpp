// The annotated screen pictures of docs/usage.md are made from real runs
// (docs/screens/make): each run of docs/screens/runs.txt must still draw the
// screen kept beside its picture, or the pictures no longer tell the truth
// and want making again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "display/screen_images.h"

namespace match {
namespace {

namespace t = match::testing;

const std::string kScreens = std::string(MATCH_SOURCE_DIR) + "/docs/screens";

TEST(ScreenPictures, TheRunsStillDrawTheScreensThePicturesShow) {
    std::istringstream runs(t::read_file(kScreens + "/runs.txt"));
    const std::string dir = t::make_temp_dir();
    ASSERT_EQ(symlink((std::string(MATCH_SOURCE_DIR) + "/data").c_str(), (dir + "/data").c_str()),
              0);
    std::string line;
    int count = 0;
    while (std::getline(runs, line)) {
        std::istringstream words(line);
        std::string program, word;
        if (!(words >> program)) continue;
        std::vector<std::string> argv = {t::program_path(program), "--screen=" + program + ".png"};
        while (words >> word) argv.push_back(word);
        const t::ProcessResult r = t::run_process(argv, "", dir);
        ASSERT_EQ(r.status, 0) << line << "\n" << r.out;
        test::RgbImage drawn, kept;
        ASSERT_EQ(test::read_png_rgb(dir + "/" + program + ".png", drawn), "");
        ASSERT_EQ(test::read_png_rgb(kScreens + "/" + program + "-screen.png", kept), "");
        EXPECT_EQ(test::first_difference(drawn, kept), "")
            << program << ": the screen changed; run docs/screens/make";
        EXPECT_TRUE(t::file_exists(kScreens + "/" + program + ".png")) << program;
        ++count;
    }
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace match
