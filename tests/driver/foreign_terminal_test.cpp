// A run whose standard input is a terminal that is not its controlling one
// (started with setsid, its input still the terminal) has no keys to wait
// for: the terminal would hold every key until a line end and never send a
// stop key. Such a run goes on as a batch run would: no prompt, no waits,
// the terminal's modes untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;
using nlohmann::json;

TEST(ForeignTerminal, IsNoSourceOfKeysAndTheRunEndsAsABatchRun) {
    const std::string dir = make_temp_dir();
    std::string records;
    for (const int d : {8, 10, 12}) records += support_record({{0, 0}, {0, d}, {d, 0}, {d, d}});
    write_file(dir + "/t.sup", records);
    const std::string ink = packed_frame(16, 16, block(2, 2, 12, 12));
    write_file(dir + "/f.img", ink + ink + ink);

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    termios before{};
    ASSERT_EQ(::tcgetattr(master, &before), 0);
    for (const char* program : {"sqmatch", "axmatch"}) {
        // The safety net: a run that waits for keys is killed after 20 s.
        const std::string command = "exec timeout -s KILL 20 setsid -w '" + program_path(program) +
                                    "' --display=none --seed=3 --report=r.jsonl t.sup 3 f.img 16 "
                                    "16 out 4 <'" +
                                    slave + "' 2>err.txt";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(r.out, "") << program;
        EXPECT_EQ(read_file(dir + "/err.txt"), "") << program << ": no prompt";
        const auto lines = report_records(read_file(dir + "/r.jsonl"));
        ASSERT_EQ(lines.size(), 5u) << program;
        EXPECT_EQ(lines.back(), (json{{"end", "normal"}, {"frames", 3}})) << program;
        termios after{};
        ASSERT_EQ(::tcgetattr(master, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << program;
    }
    ::close(master);
}

}  // namespace
}  // namespace match
