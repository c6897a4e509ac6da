// What Open MPI's launcher tells a process about the run: the count of the
// run's processes on its host, which shares the host's threads among them.
#include <gtest/gtest.h>

#if __has_include("cluster/mpi_channel.h")
#include "cluster/mpi_channel.h"

namespace match {
namespace {

TEST(MpiChannel, TheProcessesOnTheHostAreTheLaunchersCountWhenItIsOne) {
    struct Case {
        const char* value;
        int size, on_host;
    };
    const Case cases[] = {{"3", 8, 3},  {"8", 8, 8}, {"1", 1, 1},  {"9", 8, 1}, {"0", 8, 1},
                          {"-2", 8, 1}, {"", 8, 1},  {"3 ", 8, 1}, {"x3", 8, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(told_processes_on_host(c.value, c.size), c.on_host) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace match
#endif
