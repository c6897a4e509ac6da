/*
 * Hands each call on to the PDF module through its table of functions; Document ties one of the
 * module's layers to the life of a SearchablePdf.
 */
#include "page/outputs/searchable_pdf.h"

#include "image/pdf_reading_module.h"
#include "page/outputs/pdf_writing_module.h"
#include "platform/loadable_module.h"

namespace match {

const PdfWritingModule& pdf_writing_module() {
    // A static is set up once; if loading throws, it stays unset and the next call tries again.
    static const auto* module = static_cast<const PdfWritingModule*>(
        module_entry(kPdfModule, kPdfWritingEntry, "to write PDF files"));
    return *module;
}

struct SearchablePdf::Document {
    // Must be declared before layer, whose initialiser calls through it.
    const PdfWritingModule& module = pdf_writing_module();
    PdfTextLayer* layer = module.create();
    Document() = default;
    ~Document() { module.destroy(layer); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
};

SearchablePdf::SearchablePdf() : doc_(std::make_unique<Document>()) {}

// Defined here because the unique_ptr needs the complete Document to delete it.
SearchablePdf::~SearchablePdf() = default;

void SearchablePdf::add_page(const PagePixels& image, const ReadPage& page) {
    doc_->module.add_page(*doc_->layer, image, page);
}

void SearchablePdf::copy_page(const ImageInput& input, int index) {
    doc_->module.copy_page(*doc_->layer, input, index);
}

void SearchablePdf::add_read_page(const ImageInput& input, int index, const PagePixels& image,
                                  const ReadPage& page, double degrees) {
    if (!doc_->module.overlay_page(*doc_->layer, input, index, image, page, degrees))
        add_page(image, page);
}

std::string SearchablePdf::bytes() {
    return doc_->module.bytes(*doc_->layer);
}

}  // namespace match
