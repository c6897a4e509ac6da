// More threads asked for than the system gives: the run scores with the
// threads it could start and reports exactly what one thread reports. The
// limit is on address space, which each thread's stack takes from, so the
// test cannot run under AddressSanitizer, which reserves terabytes of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define MATCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATCH_UNDER_ASAN 1
#endif
#endif

namespace match {
namespace {

using namespace match::testing;

// Runs argv with at most `bytes` of address space; returns the exit status.
[[maybe_unused]] int run_limited(const std::vector<std::string>& argv, rlim_t bytes) {
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ThreadLimit, ScoresWithTheThreadsItGetsAndReportsTheSame) {
#ifdef MATCH_UNDER_ASAN
    GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#else
    const std::string dir = make_temp_dir();
    std::string records;
    for (int t = 0; t < 8; ++t) records += support_record({{0, 0}, {0, 9}, {9, 0}, {9, 9}});
    write_file(dir + "/t.sup", records);
    std::string frames;
    for (int i = 0; i < 20; ++i) frames += packed_frame(16, 16, block(2, 2, 12, 12));
    write_file(dir + "/f.img", frames);
    const auto argv = [&](const std::string& threads, const std::string& report) {
        return std::vector<std::string>{program_path("sqmatch"),
                                        "--batch",
                                        "--display=none",
                                        "--seed=9",
                                        "--threads=" + threads,
                                        "--report=" + dir + "/" + report,
                                        dir + "/t.sup",
                                        "8",
                                        dir + "/f.img",
                                        "16",
                                        "16",
                                        "out",
                                        "4"};
    };
    // 400 MiB: room for the program, not for 1024 thread stacks of 8 MiB.
    EXPECT_EQ(run_limited(argv("1024", "many.jsonl"), rlim_t{400} << 20), 0);
    EXPECT_EQ(run_process(argv("1", "one.jsonl")).status, 0);
    const std::string one = read_file(dir + "/one.jsonl");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(read_file(dir + "/many.jsonl"), one);
#endif
}

}  // namespace
}  // namespace match
