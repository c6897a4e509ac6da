// --screen in a cluster run: the first process draws the gathered results in
// the serial order, so the snapshots (axmatch's pages among them) are the
// serial run's, byte for byte, for whole runs and for a run stopped mid-frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cluster/cluster_runs.h"
#include "common/fixture_files.h"
#include "common/process_runner.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kFixtures = std::string(MATCH_SOURCE_DIR) + "/tests/driver/fixtures/conformance";

struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;   // positional
    std::vector<std::string> shots;  // snapshot files the run writes
};

std::string screen_inputs() {
    const std::string dir = make_temp_dir();
    for (const char* name : {"speed.sup", "glyphs.sup", "glyphs.img", "speed.img"})
        write_file(dir + "/" + name, read_file(kFixtures + "/" + name));
    // 30 frames: axmatch clears its screen after 25, and an empty frame takes no column.
    std::string many;
    const std::string glyphs = read_file(kFixtures + "/glyphs.img");
    for (int i = 0; i < 30; ++i) many += glyphs.substr(static_cast<size_t>(i % 7) * 512, 512);
    write_file(dir + "/many.img", many);
    // The fourth frame stops the run in its first template's score.
    const Points corners = {{0, 0}, {0, 30}, {30, 0}, {30, 30}};
    write_file(dir + "/stop.sup", support_record(corners));
    write_file(dir + "/stop.img",
               glyphs.substr(0, 3 * 512) + packed_frame(64, 64, block(2, 2, 12, 12)) + glyphs);
    return dir;
}

TEST(ClusterScreen, SnapshotsAreTheSerialOnes) {
    SKIP_WITHOUT_CLUSTER();
    const std::string dir = screen_inputs();
    const Case cases[] = {
        {"whole run", "sqmatch", {"glyphs.sup", "10", "glyphs.img", "64", "64", "o", "4"}, {"s"}},
        {"pages", "axmatch", {"glyphs.sup", "10", "many.img", "64", "64", "o", "4"}, {"s", "s-P0"}},
        {"stopped", "sqmatch", {"stop.sup", "3", "stop.img", "64", "64", "o", "4"}, {"s"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> serial = {"--batch", "--display=none", "--seed=3",
                                           "--screen=serial/s"};
        std::vector<std::string> cluster = {"--batch", "--seed=3", "--screen=cluster/s"};
        serial.insert(serial.end(), c.args.begin(), c.args.end());
        cluster.insert(cluster.end(), c.args.begin(), c.args.end());
        run_process({"/bin/mkdir", "-p", dir + "/serial", dir + "/cluster"});
        const ProcessResult s = run_serial(c.program, serial, dir);
        if (!file_exists(dir + "/serial/s"))
            GTEST_SKIP() << "the serial programs write no --screen";
        const ProcessResult m = run_cluster(3, c.program, cluster, dir);
        EXPECT_EQ(m.status, s.status) << c.what;
        EXPECT_EQ(m.out, s.out) << c.what;
        for (const std::string& shot : c.shots) {
            ASSERT_TRUE(file_exists(dir + "/serial/" + shot)) << c.what << ": " << shot;
            EXPECT_TRUE(read_file(dir + "/cluster/" + shot) == read_file(dir + "/serial/" + shot))
                << c.what << ": " << shot << " differs";
        }
        run_process({"/bin/rm", "-rf", dir + "/serial", dir + "/cluster"});
    }
}

}  // namespace
}  // namespace match
