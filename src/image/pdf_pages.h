// The pages of a PDF, a scanned document most often: counted, asked whether
// they already hold text, and each rendered (poppler) as an 8-bit grey page
// at its scan's resolution (pdf_resolution.h), or at the one asked for,
// its resolution kept on the image.
#pragma once

#include <optional>

#include "image/image_input.h"
#include "image/pix_handle.h"

namespace match {

// A page that draws no image is rendered at this resolution.
inline constexpr double kPdfDefaultDpi = 300.0;

// The resolutions a page may be rendered at.
inline constexpr double kMinPdfDpi = 20.0, kMaxPdfDpi = 2400.0;

// Throws std::runtime_error naming the input when it is not a PDF poppler
// reads (or is locked).
int pdf_page_count(const ImageInput& input);

// Whether the page holds text of its own (more than white space).
bool pdf_page_has_text(const ImageInput& input, int index);

// dpi: none for the page's largest image's resolution (kPdfDefaultDpi
// without one), kept within kMinPdfDpi..kMaxPdfDpi. Throws
// std::runtime_error naming the input and the page when it cannot be
// rendered, or would be larger than kMaxPagePixels.
PixHandle render_pdf_page(const ImageInput& input, int index, std::optional<double> dpi);

}  // namespace match
