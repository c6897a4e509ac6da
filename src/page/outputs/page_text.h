// The text of a page as read: lines in reading order, one space between
// words, a blank line between blocks, UTF-8.
#pragma once

#include <string>

#include "page/model/page_result.h"

namespace match {

std::string page_text(const ReadPage& page);

}  // namespace match
