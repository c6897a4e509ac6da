// The run report reaches its file one whole line per write call, however
// long the line, so a run killed at any moment leaves only whole lines. Each
// write on a packet socket is one packet, so the packets show the writes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/run_report.h"

namespace match {
namespace {

// The packets a child sends when it writes these lines as the report on its
// standard output.
std::vector<std::string> packets_of(const std::vector<std::string>& lines) {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    const int buffer = 1 << 20;
    setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        dup2(ends[1], STDOUT_FILENO);
        RunReport report;
        if (!report.open("-")) _exit(1);
        for (const std::string& line : lines) report.write(line);
        _exit(0);
    }
    close(ends[1]);
    std::vector<std::string> packets;
    std::string buf(1 << 20, '\0');
    for (ssize_t n; (n = recv(ends[0], buf.data(), buf.size(), 0)) > 0;) {
        packets.emplace_back(buf.data(), static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return packets;
}

TEST(RunReportWriting, EachLineIsOneWriteWhateverItsLength) {
    // Around and far beyond the usual stream buffers of 4 and 8 KiB.
    const std::vector<std::string> lines = {"{\"run\":{}}",          std::string(4095, 'a'),
                                            std::string(4096, 'b'),  std::string(9000, 'c'),
                                            std::string(40000, 'd'), "{\"end\":\"normal\"}"};
    const std::vector<std::string> packets = packets_of(lines);
    ASSERT_EQ(packets.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(packets[i], lines[i] + "\n") << i;
}

}  // namespace
}  // namespace match
