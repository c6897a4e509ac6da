// A run started with standard input, output or error closed: the files it
// opens never take those places, so the support file is never read as the
// keyboard (whose Escape would end axmatch's run early).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

struct ClosedCase {
    const char* name;
    const char* redirections;  // for the shell that starts the run
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosedDescriptors : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedDescriptors, NoFileIsTakenForTheKeyboard) {
    const std::string dir = make_temp_dir();
    // Two records, then more Escape bytes than the reader's buffer takes in.
    const Points square = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    write_file(dir + "/t.sup",
               support_record(square) + support_record(square) + std::string(16384, '\x1b'));
    const std::string frame = packed_frame(16, 16, block(2, 2, 12, 12));
    write_file(dir + "/f.img", frame + frame + frame);
    const std::string command = "exec " + program_path("axmatch") +
                                " --display=none --seed=3 --report=r.jsonl t.sup 2 f.img 16 16 "
                                "out 4 " +
                                GetParam().redirections;
    const ProcessResult r = run_process({"/bin/sh", "-c", command}, {}, dir);
    EXPECT_EQ(r.status, 0);
    const std::vector<json> lines = report_records(read_file(dir + "/r.jsonl"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (json{{"end", "normal"}, {"frames", 3}}));
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedDescriptors,
                         ::testing::Values(ClosedCase{"InputClosed", "<&-"},
                                           ClosedCase{"AllThreeClosed", "<&- >&- 2>&-"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match
