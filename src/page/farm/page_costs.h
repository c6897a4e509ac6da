// What a page costs to read, as the dealing process tells it before any
// page is read: its pixels, from its image's header (a TIFF's pages each
// as its first); a PDF's page as an A4 page at 300 dots per inch. A chunk
// of pages closes once its pages cost about one such page per thread of
// the process it goes to; towards the end of the run a chunk holds at most
// that process's share of half the pages left, so the last chunks shrink
// and no process is left with a long tail while the others wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "image/image_input.h"

namespace match {

inline constexpr uint64_t kPdfPageCost = uint64_t{2480} * 3508;
inline constexpr uint64_t kCostPerThread = kPdfPageCost;
inline constexpr size_t kMaxChunkPages = 16;

// The input's cost per page; pdf: whether it is a PDF.
uint64_t page_cost(const ImageInput& input, bool pdf);

// How many of the pages left (their costs in dealing order, at least one)
// go in the next chunk for a process of `threads` of a run of
// `all_threads`.
size_t chunk_pages(std::span<const uint64_t> left, int threads, int all_threads);

}  // namespace match
