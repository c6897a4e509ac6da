// What the PDF module (libreadpage-pdf.so, with poppler and qpdf, loaded
// when a PDF is first read) offers the page decoder: the functions of
// pdf_pages.h, which forward to it.
#pragma once

#include <optional>

#include "image/image_input.h"
#include "image/pix_handle.h"

namespace match {

// The module every PDF function is in.
inline constexpr const char* kPdfModule = "readpage-pdf";

struct PdfReadingModule {
    int (*page_count)(const ImageInput&);
    bool (*page_has_text)(const ImageInput&, int);
    PixHandle (*render_page)(const ImageInput&, int, std::optional<double>);
};

// The module's entry point giving a PdfReadingModule.
inline constexpr const char* kPdfReadingEntry = "readpage_pdf_reading";

// Loaded on the first call. Throws std::runtime_error naming the input and
// saying why the module cannot be used.
const PdfReadingModule& pdf_reading_module(const ImageInput& input);

}  // namespace match
