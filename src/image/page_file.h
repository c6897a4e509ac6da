// The pages of an image file (PNG, TIFF with any number of pages, PGM/PBM
// and the other PNM forms, JPEG, and what else Leptonica decodes), each
// decoded as an 8-bit grey image, a transparent background made white;
// pages over the size limit refused.
#pragma once

#include <string>

#include "image/image_params.h"
#include "image/pix_handle.h"

namespace match {

// The number of pages the file holds (a TIFF may hold several; other formats
// one). Throws std::runtime_error naming the path and the reason.
int count_pages(const std::string& path);

// Page index (from 0) of the file as grey levels. Throws std::runtime_error
// naming the path, the page and the reason (undecodable, larger than
// kMaxPagePixels).
PixHandle read_grey_page(const std::string& path, int index);

// "page N of PATH: why".
std::string page_error_text(const std::string& path, int index, const std::string& why);

}  // namespace match
