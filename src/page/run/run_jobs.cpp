/*
 * Settles the lane count, then each lane's threads, by integer division.
 */
#include "page/run/run_jobs.h"

#include <algorithm>

namespace match {

int run_jobs(int requested, int pages, int threads) {
    const int most = std::clamp(pages, 1, kMaxJobs);
    // Unrequested, 9 threads and 20 pages give 9 / 2 = 4 lanes.
    if (requested > 0) return std::min(requested, most);
    return std::clamp(threads / kThreadsPerLane, 1, most);
}

std::vector<int> lane_threads(int threads, int jobs) {
    jobs = std::max(jobs, 1);
    std::vector<int> widths(size_t(jobs), std::max(threads / jobs, 1));
    // 9 threads over 4 lanes: 3, 2, 2, 2.
    if (threads > jobs)
        for (int k = 0; k < threads % jobs; ++k) ++widths[size_t(k)];
    return widths;
}

}  // namespace match
