// Where a run's pages get read. A run reads each page with its own session,
// in run order; a cluster run instead has them read by its processes, dealt
// ahead in the order the run will ask for them. The run writes every output
// from the readings either way, so its outputs are the same.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "image/image_input.h"
#include "page/session/page_session.h"

namespace match {

class PageReader {
  public:
    virtual ~PageReader() = default;
    // The page's reading; throws as ReadingSession::read does.
    virtual PageReading read(const ImageInput& input, int index) = 0;
};

// A page the run will ask for: page `index` of inputs[input], the run's
// page `number`.
struct PageToRead {
    size_t input = 0;
    int index = 0;
    int number = 1;
};

// Made once the run's outputs are held and its session made, with every
// page it will read in the order it asks for them (a page refused before
// reading, passed over or current already is not among them).
using PageReaderMaker = std::function<std::unique_ptr<PageReader>(
    ReadingSession& session, std::span<const ImageInput> inputs, std::vector<PageToRead> pages)>;

}  // namespace match
