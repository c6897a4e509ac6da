// The chunks of a cluster run of the page reader: about one A4 page's
// pixels per thread of the process dealt to, never empty, shrinking to a
// share of half the pages left towards the end.
#include "page/farm/page_costs.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

struct ChunkCase {
    const char* what;
    std::vector<uint64_t> left;
    int threads, all_threads;
    size_t pages;
};

class ChunkPages : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkPages, AreSizedByCost) {
    const ChunkCase& c = GetParam();
    EXPECT_EQ(chunk_pages(c.left, c.threads, c.all_threads), c.pages) << c.what;
}

const uint64_t kA4 = kPdfPageCost;
const std::vector<uint64_t> kSmall(100, kA4 / 10);

INSTANTIATE_TEST_SUITE_P(
    PageFarm, ChunkPages,
    ::testing::Values(
        ChunkCase{"none left", {}, 1, 8, 0}, ChunkCase{"one page left", {kA4}, 4, 8, 1},
        ChunkCase{"a page larger than the target still goes", {kA4 * 9, 1, 1}, 1, 1, 1},
        ChunkCase{"one A4 page a thread", std::vector<uint64_t>(100, kA4), 3, 8, 3},
        ChunkCase{"small pages up to the cost", kSmall, 1, 8, 6},
        ChunkCase{"at most kMaxChunkPages", std::vector<uint64_t>(1000, 1), 8, 8, kMaxChunkPages},
        ChunkCase{"the share of half the pages left", std::vector<uint64_t>(8, kA4 / 100), 1, 2, 2},
        ChunkCase{"never below one page", std::vector<uint64_t>(2, 1), 1, 64, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace match
