// Items made side by side are taken in their order, each once; a failure
// to make one is met in its turn, after the items before it are taken; a
// failure to take one ends the run with no item started after it.
#include "platform/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace match {
namespace {

// Later items are made sooner: the order taken cannot be the order made.
std::string make_slowly(size_t item, size_t count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(count - item));
    return std::to_string(item);
}

TEST(OrderedWork, ItemsAreTakenInTheirOrderWhateverTheLanesAndWindow) {
    const size_t count = 24;
    for (const int lanes : {1, 2, 5, 30})
        for (const size_t window : {size_t{1}, size_t{3}, size_t{64}}) {
            std::vector<std::string> taken;
            std::atomic<int> most_ahead{0};
            std::atomic<int> taken_count{0};
            make_in_order<std::string>(
                count, lanes, window,
                [&](size_t item, int lane) {
                    EXPECT_GE(lane, 0);
                    EXPECT_LT(lane, lanes);
                    const int ahead = int(item) - taken_count.load();
                    int seen = most_ahead.load();
                    while (ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead)) {
                    }
                    return make_slowly(item, count);
                },
                [&](size_t item, std::string&& made) {
                    EXPECT_EQ(item, taken.size());
                    taken.push_back(std::move(made));
                    ++taken_count;
                });
            ASSERT_EQ(taken.size(), count) << lanes << " " << window;
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(taken[i], std::to_string(i));
            EXPECT_LE(most_ahead.load(), int(window)) << lanes << " " << window;
        }
}

TEST(OrderedWork, AFailureToMakeIsMetInItsTurn) {
    for (const int lanes : {1, 4}) {
        std::vector<size_t> taken;
        EXPECT_THROW(make_in_order<int>(
                         10, lanes, 4,
                         [](size_t item, int) {
                             if (item == 6) throw std::runtime_error("item 6");
                             return int(item);
                         },
                         [&](size_t item, int&&) { taken.push_back(item); }),
                     std::runtime_error);
        EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2, 3, 4, 5})) << lanes;
    }
}

TEST(OrderedWork, AFailureToTakeStopsTheRun) {
    for (const int lanes : {1, 3}) {
        std::atomic<size_t> last_made{0};
        EXPECT_THROW(make_in_order<int>(
                         100, lanes, 2,
                         [&](size_t item, int) {
                             last_made = std::max(last_made.load(), item);
                             return 0;
                         },
                         [](size_t item, int&&) {
                             if (item == 3) throw std::runtime_error("taken");
                         }),
                     std::runtime_error);
        EXPECT_LT(last_made.load(), 3u + 2u + 1u) << lanes;  // the window past the failure
    }
}

}  // namespace
}  // namespace match
