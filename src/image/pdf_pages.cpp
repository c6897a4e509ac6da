#include "image/pdf_pages.h"

#include <mutex>
#include <stdexcept>

#include "image/pdf_reading_module.h"
#include "platform/loadable_module.h"

namespace match {
namespace {

const PdfReadingModule& loaded() {
    static const auto* module = static_cast<const PdfReadingModule*>(
        module_entry(kPdfModule, kPdfReadingEntry, "to read PDF files"));
    return *module;
}

// Poppler's error handler is the process's and its documents are not made
// for several threads: one PDF is opened, asked or rendered at a time, so
// that pages read side by side may come from PDFs.
std::mutex& pdf_lock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

const PdfReadingModule& pdf_reading_module(const ImageInput& input) {
    try {
        return loaded();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("cannot read PDF " + input.name + ": " + e.what());
    }
}

int pdf_page_count(const ImageInput& input) {
    const std::lock_guard held(pdf_lock());
    return pdf_reading_module(input).page_count(input);
}

bool pdf_page_has_text(const ImageInput& input, int index) {
    const std::lock_guard held(pdf_lock());
    return pdf_reading_module(input).page_has_text(input, index);
}

PixHandle render_pdf_page(const ImageInput& input, int index, std::optional<double> dpi) {
    const std::lock_guard held(pdf_lock());
    return pdf_reading_module(input).render_page(input, index, dpi);
}

}  // namespace match
