// The split of a run's threads between the pages it reads side by side.
#include "page/run/run_jobs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace match {
namespace {

TEST(RunJobs, AskedForOrChosenWithinThePagesAndTheLimit) {
    struct Case {
        int requested, pages, threads, jobs;
    };
    const Case cases[] = {
        {0, 1, 15, 1},   // one page: every thread on it
        {0, 26, 15, 7},  // one lane per kThreadsPerLane threads
        {0, 3, 15, 3},   // no more lanes than pages
        {0, 26, 1, 1},   // one thread: one page at a time
        {4, 26, 1, 4},   // asked for: given, threads or not
        {8, 3, 15, 3},   // never more than the pages
        {500, 900, 4, kMaxJobs}, {0, 0, 15, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run_jobs(c.requested, c.pages, c.threads), c.jobs)
            << c.requested << " " << c.pages << " " << c.threads;
}

TEST(RunJobs, TheThreadsAreSharedOutEvenlyAndEachLaneHasOne) {
    struct Case {
        int threads, jobs;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {15, 7, {3, 2, 2, 2, 2, 2, 2}},
        {4, 4, {1, 1, 1, 1}},
        {2, 3, {1, 1, 1}},  // more lanes than threads: one each
        {15, 1, {15}},
        {8, 3, {3, 3, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lane_threads(c.threads, c.jobs), c.widths) << c.threads << " " << c.jobs;
        if (c.threads >= c.jobs)
            EXPECT_EQ(std::accumulate(c.widths.begin(), c.widths.end(), 0), c.threads);
    }
}

}  // namespace
}  // namespace match
