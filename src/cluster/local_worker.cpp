/*
 * Runs a scoring function on one background thread, fed by a queue of chunks and emptied through a
 * queue of results. give() fills the first, work() carries each chunk through the scoring, and
 * take() empties the second. One mutex guards both queues, the stop flag and the stored exception,
 * and one condition variable serves both directions.
 */
#include "cluster/local_worker.h"

#include "platform/interruption.h"

namespace match {

LocalWorker::LocalWorker(Score score)
    : score_(std::move(score)),
      thread_(thread_without_stop_signals<std::thread>([this] { work(); })) {}

LocalWorker::~LocalWorker() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void LocalWorker::give(Chunk chunk, std::shared_ptr<const std::vector<FramePlan>> plans) {
    {
        std::lock_guard lock(m_);
        todo_.push_back({std::move(chunk), std::move(plans)});
    }
    cv_.notify_all();
}

std::optional<ChunkResults> LocalWorker::take(std::chrono::microseconds wait) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, wait, [&] { return !done_.empty() || error_; });
    // Looked at before the results and never cleared: after a failure every later take() throws,
    // even with finished chunks queued.
    if (error_) std::rethrow_exception(error_);
    if (done_.empty()) return std::nullopt;
    ChunkResults r = std::move(done_.front());
    done_.pop_front();
    return r;
}

void LocalWorker::work() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
        if (stopping_) return;
        Todo todo = std::move(todo_.front());
        todo_.pop_front();
        // Unlocked while scoring, so that give() and take() need not wait for it.
        lock.unlock();
        std::optional<ChunkResults> r;
        std::exception_ptr error;
        try {
            r = score_(todo.chunk, *todo.plans);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (r) done_.push_back(std::move(*r));
        if (error) error_ = error;
        cv_.notify_all();
    }
}

}  // namespace match
