// The PDF module's writing side: a searchable PDF made with qpdf, each
// page's image under an invisible text layer (see page/outputs/searchable_pdf.h,
// through which the reader reaches it, loading the module when a PDF is first
// written).
#pragma once

#include <string>

#include "image/image_input.h"
#include "page/outputs/pdf_writing_module.h"

namespace match::pdf {

PdfTextLayer* new_text_layer();
void delete_text_layer(PdfTextLayer* layer);
void add_text_layer_page(PdfTextLayer& layer, const PagePixels& image, const ReadPage& page);
// The input's page as it is, no text added (a page that held text of its own).
void copy_source_page(PdfTextLayer& layer, const ImageInput& input, int index);
// The page's text laid over the input's own page (see PdfTextLayer's
// overlay); false, nothing added, where it cannot be.
bool overlay_source_page(PdfTextLayer& layer, const ImageInput& input, int index,
                         const PagePixels& image, const ReadPage& page, double degrees);
std::string text_layer_bytes(PdfTextLayer& layer);

}  // namespace match::pdf
