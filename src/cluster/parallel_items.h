// Items 0 to n - 1 run on a number of threads, the calling thread one of
// them, each item claimed in order by whichever thread is free. The first
// exception an item throws is thrown again in the caller once all are done.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interruption.h"

namespace match {

// fn(item, thread) with thread from 0 to threads - 1; the caller is thread 0.
template <class Fn>
void run_parallel(size_t n, int threads, Fn&& fn) {
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex error_lock;
    const auto work = [&](int thread) {
        for (size_t i = 0; (i = next.fetch_add(1)) < n;) {
            try {
                fn(i, thread);
            } catch (...) {
                std::lock_guard lock(error_lock);
                if (!error) error = std::current_exception();
                next = n;
            }
        }
    };
    const int helpers = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), n)) - 1;
    {
        std::vector<std::jthread> crew;
        for (int t = 1; t <= helpers; ++t)
            crew.push_back(thread_without_stop_signals<std::jthread>(work, t));
        work(0);
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace match
