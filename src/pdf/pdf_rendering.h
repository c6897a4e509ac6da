// The PDF module's reading side: a PDF's pages counted, asked whether they
// hold text, and rendered (poppler) as 8-bit grey pages. Reached through
// image/pdf_pages.h, which loads the module when a PDF is first read.
#pragma once

#include <optional>

#include "image/image_input.h"
#include "image/pix_handle.h"

namespace match::pdf {

int count_pdf_pages(const ImageInput& input);
bool page_holds_text(const ImageInput& input, int index);
PixHandle render_page(const ImageInput& input, int index, std::optional<double> dpi);

}  // namespace match::pdf
