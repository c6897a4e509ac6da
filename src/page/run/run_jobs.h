// How a run of many pages shares the cores: how many pages are read side
// by side (lanes), how many threads each lane's pool has, and how many
// pages may be started ahead of the one whose outputs are written next.
// The outputs are the same bytes whatever the split (every page is read
// the same with any number of threads, and joins the outputs in its turn).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace match {

// Threads a page is given when the run chooses the split: a page's first
// stages (decoding, binarisation, layout) are mostly one thread's work,
// and its fits keep few threads busy well, so many pages on few threads
// each read more pages a second than one page on every core.
inline constexpr int kThreadsPerLane = 2;

// The most pages read side by side, whatever is asked: each holds its
// page's working set (about 8 bytes a pixel at its peak).
inline constexpr int kMaxJobs = 64;

// Pages read side by side: `requested` when given (at most the pages and
// kMaxJobs), else one lane per kThreadsPerLane of the threads, at most
// the pages; 1 for a single page.
int run_jobs(int requested, int pages, int threads);

// The threads of each lane's pool: the threads shared out as evenly as
// they go, at least one a lane.
std::vector<int> lane_threads(int threads, int jobs);

// Pages started and not yet written at most: twice the lanes, so that a
// slow page holds up the others' outputs, not their reading, for a while.
inline size_t lane_window(int jobs) {
    return size_t(2 * std::max(jobs, 1));
}

}  // namespace match
