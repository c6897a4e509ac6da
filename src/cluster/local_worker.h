// The first process's own share of the work: a thread that scores the
// chunks dealt to it, from the plans the dealer made, while the process's
// main thread deals, gathers and writes. It never calls MPI; the main thread takes its results from
// here. The variant reaches it only through the scoring call it is given.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/frame_result.h"
#include "recognition/frame_plan.h"

namespace match {

class LocalWorker {
  public:
    // How a chunk is scored from its plans (a ChunkScorer's score).
    using Score = std::function<ChunkResults(const Chunk&, std::span<const FramePlan>)>;

    explicit LocalWorker(Score score);
    // Chunks not started are dropped; the running one is finished first.
    ~LocalWorker();
    LocalWorker(const LocalWorker&) = delete;
    LocalWorker& operator=(const LocalWorker&) = delete;

    void give(Chunk chunk, std::shared_ptr<const std::vector<FramePlan>> plans);

    // Results of a finished chunk, waiting at most `wait` for one; throws
    // what the scoring threw.
    std::optional<ChunkResults> take(std::chrono::microseconds wait);

  private:
    void work();

    Score score_;
    std::mutex m_;
    std::condition_variable cv_;
    struct Todo {
        Chunk chunk;
        std::shared_ptr<const std::vector<FramePlan>> plans;
    };
    std::deque<Todo> todo_;
    std::deque<ChunkResults> done_;
    std::exception_ptr error_;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace match
