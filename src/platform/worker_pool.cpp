/*
 * Hands the items of one run() call to the caller and to threads that sleep between calls. run()
 * publishes the call under the mutex and raises generation_, which tells a thread waiting in
 * serve() that there is something new to join. Caller and helpers then share the loop in
 * take_items(), drawing indexes from next_, and run() waits for busy_ to fall to zero. The call's
 * state lives in the pool's own members, so two run() calls must not overlap.
 */
#include "platform/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace match {

int thread_count(int requested) {
    if (requested > 0) return requested;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

WorkerPool::WorkerPool(int threads) {
    const int n = thread_count(threads);
    for (int t = 1; t < n; ++t) {
        try {
            threads_.emplace_back([this, t] { serve(t); });
        } catch (const std::system_error&) {
            break;  // fewer threads: the same results, later
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined after the lock is given up, since the threads need mutex_ to see stopping_, and both
    // it and wake_ must outlive them.
    threads_.clear();  // joins
}

// Items of the current call, one at a time, until none is left or an item
// failed; the lock is held on entry and on return.
void WorkerPool::take_items(int thread) {
    std::unique_lock lock(mutex_, std::adopt_lock);
    ++busy_;
    while (next_ < count_ && !failure_) {
        const size_t item = next_++;
        lock.unlock();
        try {
            (*work_)(item, thread);
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            continue;
        }
        lock.lock();
    }
    --busy_;
    lock.release();
}

void WorkerPool::serve(int thread) {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        // A thread that wakes late finds width_ back at 0 and waits again, so it does not touch a
        // finished call's work.
        if (joined_ >= width_) continue;
        ++joined_;
        lock.release();
        take_items(thread);
        lock = std::unique_lock(mutex_, std::adopt_lock);
        if (busy_ == 0) done_.notify_all();
    }
}

void WorkerPool::run(size_t count, const Work& work, int width) {
    if (count == 0) return;
    std::unique_lock lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    const int threads = width > 0 && width < size() ? width : size();
    // With 8 threads, width 0 and 3 items this gives min(8, 3) - 1 = 2 helpers.
    width_ =
        static_cast<int>(std::min(static_cast<size_t>(threads), count)) - 1;  // beside the caller
    joined_ = 0;
    ++generation_;
    lock.unlock();
    if (width_ > 0) wake_.notify_all();
    lock.lock();
    lock.release();
    take_items(0);
    lock = std::unique_lock(mutex_, std::adopt_lock);
    done_.wait(lock, [&] { return busy_ == 0; });
    work_ = nullptr;
    count_ = 0;
    width_ = 0;
    const std::exception_ptr failure = failure_;
    failure_ = nullptr;
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace match
