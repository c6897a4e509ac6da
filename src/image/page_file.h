// The pages of an image file (PNG, TIFF with any number of pages, PGM/PBM
// and the other PNM forms, JPEG, and what else Leptonica decodes), each
// decoded as an 8-bit grey image, a transparent background made white;
// pages over the size limit refused. A file, or its bytes in memory; a PDF's
// pages are rendered (pdf_pages.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/image_input.h"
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

// The same for a file or bytes in memory, a PDF among them: a PDF's page
// rendered at pdf_dpi, or at its scan's resolution when none is given.
int count_pages(const ImageInput& input);
PixHandle read_grey_page(const ImageInput& input, int index, std::optional<double> pdf_dpi = {});

// A decoded image as 8-bit luminance, a transparent background made white,
// refused (naming path and page) when larger than kMaxPagePixels.
PixHandle grey_page_of(PixHandle decoded, const std::string& path, int index);

// "page N of PATH: why".
std::string page_error_text(const std::string& path, int index, const std::string& why);

}  // namespace match
