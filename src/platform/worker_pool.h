// Worker threads started once and kept for a run: work is handed out as a
// count of items, each taken by the next free thread (the caller works
// too), and run() returns when every item is done. Each thread has a
// number of its own (0 is the caller) for scratch space it keeps per
// thread. A thread that cannot be started leaves fewer, never a failure:
// the same items are done, later.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace match {

// Threads for a requested count: 0 means one per core.
int thread_count(int requested);

class WorkerPool {
  public:
    // threads in all, the caller's included (0: one per core).
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that may work on one run() call, the caller's included.
    int size() const { return static_cast<int>(threads_.size()) + 1; }

    using Work = std::function<void(size_t item, int thread)>;
    // work(item, thread) for every item below count, at most `width`
    // threads at once (0: all). The first exception thrown by any item is
    // thrown again here, once every item taken has ended; the items not yet
    // taken are left undone.
    void run(size_t count, const Work& work, int width = 0);

  private:
    void serve(int thread);
    void take_items(int thread);

    std::vector<std::jthread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const Work* work_ = nullptr;
    size_t count_ = 0, next_ = 0;
    int width_ = 0, joined_ = 0, busy_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

}  // namespace match
