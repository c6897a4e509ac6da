// Items made side by side and taken one by one in their order: a few lanes
// (threads of their own) make items, each lane the next item not yet
// started, while the caller takes the finished ones strictly in item order,
// as soon as each is made. At most `window` items are started and not yet
// taken, so what waits for an earlier slow item stays bounded. With one
// lane the caller makes and takes each item in turn on its own thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace match {

// make(item, lane) for every item below count, lane from 0 below lanes;
// take(item, made) in item order on the caller's thread. An exception
// thrown by make is thrown again here when its item's turn to be taken
// comes; one thrown by take ends the run: no further item is started, the
// items being made are finished and let go, and it is thrown again here.
template <class T>
void make_in_order(size_t count, int lanes, size_t window,
                   const std::function<T(size_t item, int lane)>& make,
                   const std::function<void(size_t item, T&& made)>& take) {
    if (lanes <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) take(i, make(i, 0));
        return;
    }
    window = std::max<size_t>(window, 1);
    std::mutex mutex;
    std::condition_variable made_one, taken_one;
    std::vector<std::optional<T>> made(count);
    std::vector<std::exception_ptr> failed(count);
    std::vector<char> ready(count, 0);
    size_t next = 0, taken = 0;
    bool stopping = false;
    const auto lane_work = [&](int lane) {
        std::unique_lock lock(mutex);
        for (;;) {
            taken_one.wait(lock,
                           [&] { return stopping || next >= count || next < taken + window; });
            if (stopping || next >= count) return;
            const size_t item = next++;
            lock.unlock();
            std::optional<T> result;
            std::exception_ptr failure;
            try {
                result.emplace(make(item, lane));
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            made[item] = std::move(result);
            failed[item] = failure;
            ready[item] = 1;
            made_one.notify_all();
        }
    };
    std::vector<std::jthread> threads;
    const auto stop = [&] {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        taken_one.notify_all();
        threads.clear();  // joins
    };
    for (int lane = 0; lane < lanes; ++lane) {
        try {
            threads.emplace_back(lane_work, lane);
        } catch (const std::system_error&) {
            break;  // fewer lanes: the same items, later
        }
    }
    if (threads.empty()) {
        for (size_t i = 0; i < count; ++i) take(i, make(i, 0));
        return;
    }
    try {
        for (size_t i = 0; i < count; ++i) {
            std::optional<T> item;
            {
                std::unique_lock lock(mutex);
                made_one.wait(lock, [&] { return ready[i] != 0; });
                if (failed[i]) std::rethrow_exception(failed[i]);
                item = std::move(made[i]);
                made[i].reset();
                taken = i + 1;
            }
            taken_one.notify_all();
            take(i, std::move(*item));
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

}  // namespace match
