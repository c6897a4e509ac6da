// The library's pages and the reader's own, one made from the other: a page
// as read becomes the public readpage::Page, and public pages become the
// reader's again for the writers (text, hOCR, ALTO, word table), which so
// write them exactly as the program does.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "page/model/page_result.h"
#include "readpage/readpage.h"

namespace match::api {

readpage::Page public_page(const ReadPage& page, const std::string& source, int index);

ReadPage reader_page(const readpage::Page& page);

// What the writers need of each page: the page and where it came from.
struct SourcedPage {
    ReadPage page;
    std::string file;
    int index = 0, number = 1;
};
std::vector<SourcedPage> reader_pages(std::span<const readpage::Page> pages);

}  // namespace match::api
