// What the PDF module (libreadpage-pdf.so, loaded when a searchable PDF is
// first made) offers the searchable PDF writer: a text layer document made,
// filled page by page, written out, and freed.
#pragma once

#include <string>

#include "image/image_input.h"
#include "page/model/page_result.h"
#include "page/outputs/searchable_pdf.h"

namespace match {

struct PdfTextLayer;  // the module's document

struct PdfWritingModule {
    PdfTextLayer* (*create)();
    void (*destroy)(PdfTextLayer*);
    void (*add_page)(PdfTextLayer&, const PagePixels&, const ReadPage&);
    void (*copy_page)(PdfTextLayer&, const ImageInput&, int);
    bool (*overlay_page)(PdfTextLayer&, const ImageInput&, int, const PagePixels&, const ReadPage&,
                         double);
    std::string (*bytes)(PdfTextLayer&);
};

// The module's entry point giving a PdfWritingModule.
inline constexpr const char* kPdfWritingEntry = "readpage_pdf_writing";

// Loaded on the first call. Throws std::runtime_error saying why the module
// cannot be used.
const PdfWritingModule& pdf_writing_module();

}  // namespace match
