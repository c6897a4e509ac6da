// The first process's own share of the work: a thread that scores the
// chunks dealt to it, from the plans the dealer made, while the process's
// main thread deals, gathers and writes. It never calls MPI; the main thread takes its results from
// here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/chunk_scoring.h"
#include "cluster/frame_result.h"
#include "platform/interruption.h"
#include "recognition/frame_plan.h"

namespace match {

template <class Variant>
class LocalWorker {
  public:
    explicit LocalWorker(ChunkScorer<Variant>& scorer)
        : scorer_(scorer), thread_(thread_without_stop_signals<std::thread>([this] { work(); })) {}
    // Chunks not started are dropped; the running one is finished first.
    ~LocalWorker() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    LocalWorker(const LocalWorker&) = delete;
    LocalWorker& operator=(const LocalWorker&) = delete;

    void give(Chunk chunk, std::shared_ptr<const std::vector<FramePlan>> plans) {
        {
            std::lock_guard lock(m_);
            todo_.push_back({std::move(chunk), std::move(plans)});
        }
        cv_.notify_all();
    }

    // Results of a finished chunk, waiting at most `wait` for one; throws
    // what the scoring threw.
    std::optional<ChunkResults> take(std::chrono::microseconds wait) {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, wait, [&] { return !done_.empty() || error_; });
        if (error_) std::rethrow_exception(error_);
        if (done_.empty()) return std::nullopt;
        ChunkResults r = std::move(done_.front());
        done_.pop_front();
        return r;
    }

  private:
    void work() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
            if (stopping_) return;
            Todo todo = std::move(todo_.front());
            todo_.pop_front();
            lock.unlock();
            std::optional<ChunkResults> r;
            std::exception_ptr error;
            try {
                r = scorer_.score(todo.chunk, *todo.plans);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (r) done_.push_back(std::move(*r));
            if (error) error_ = error;
            cv_.notify_all();
        }
    }

    ChunkScorer<Variant>& scorer_;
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
