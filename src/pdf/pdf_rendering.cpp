/*
 * PDF pages are counted, checked for text and rendered to 8-bit grey images through poppler. Each
 * entry point opens the document afresh from the input's bytes or its file, so no state is carried
 * between calls. Failures to open a document or page, or to render it, are thrown as runtime
 * errors that name the input. Rendering settles the resolution and checks the pixel count before
 * any drawing is done.
 */
#include "pdf/pdf_rendering.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "image/page_file.h"
#include "image/pdf_pages.h"
#include "pdf/pdf_resolution.h"

namespace match::pdf {
namespace {

void quiet(const std::string&, void*) {}

std::runtime_error pdf_error(const ImageInput& input, const std::string& why) {
    return std::runtime_error("cannot read PDF " + input.name + ": " + why);
}

std::unique_ptr<poppler::document> open_pdf(const ImageInput& input) {
    // Poppler's error handler is shared by the whole process, so this silences its messages for
    // other users of the library too.
    poppler::set_debug_error_function(quiet, nullptr);
    // Poppler does not copy raw data it is given, so the input's bytes must stay in place as long
    // as the document is in use.
    std::unique_ptr<poppler::document> doc(
        input.bytes ? poppler::document::load_from_raw_data(
                          reinterpret_cast<const char*>(input.bytes->data()),
                          static_cast<int>(input.bytes->size()))
                    : poppler::document::load_from_file(input.name));
    if (!doc) throw pdf_error(input, "not a PDF that can be read");
    if (doc->is_locked()) throw pdf_error(input, "the document is locked with a password");
    return doc;
}

// Poppler counts pages from 0 and gives null for an index it cannot open.
std::unique_ptr<poppler::page> open_page(const poppler::document& doc, const ImageInput& input,
                                         int index) {
    std::unique_ptr<poppler::page> page(doc.create_page(index));
    if (!page) throw std::runtime_error(page_error_text(input.name, index, "no such page"));
    return page;
}

// Expects one byte per pixel. Returns a null handle where the pix cannot be created, as for an
// image of no width, and leaves the error to the caller.
PixHandle grey_pix(const poppler::image& img) {
    const int w = img.width(), h = img.height(), stride = img.bytes_per_row();
    PixHandle pix(pixCreate(w, h, 8));
    if (!pix) return pix;
    const char* data = img.const_data();
    l_uint32* out = pixGetData(pix.get());
    const l_int32 wpl = pixGetWpl(pix.get());
    for (int r = 0; r < h; ++r) {
        // The source's rows are stride bytes apart, while the pix's are wpl 32-bit words apart;
        // either may include padding.
        const auto* row = reinterpret_cast<const unsigned char*>(data + std::ptrdiff_t(r) * stride);
        l_uint32* line = out + std::ptrdiff_t(r) * wpl;
        // Leptonica orders pixels within 32-bit words, so the macro places each byte correctly on
        // little-endian machines, where a plain row copy would scramble them.
        for (int c = 0; c < w; ++c) SET_DATA_BYTE(line, c, row[c]);
    }
    return pix;
}

}  // namespace

int count_pdf_pages(const ImageInput& input) {
    const int n = open_pdf(input)->pages();
    if (n < 1) throw pdf_error(input, "no pages");
    return n;
}

bool page_holds_text(const ImageInput& input, int index) {
    const std::unique_ptr<poppler::document> doc = open_pdf(input);
    // The UTF-8 ends in a NUL of its own: text is a byte past the blanks
    // and control codes.
    const poppler::byte_array text = open_page(*doc, input, index)->text().to_utf8();
    // The cast matters: where char is signed, UTF-8 bytes above 127 would be negative and text
    // without ASCII would count as blank.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

PixHandle render_page(const ImageInput& input, int index, std::optional<double> dpi) {
    // Declared before the page, so the document is destroyed after it.
    const std::unique_ptr<poppler::document> doc = open_pdf(input);
    const std::unique_ptr<poppler::page> page = open_page(*doc, input, index);
    // A resolution asked for comes first, then that of the page's largest image, then the default;
    // whichever is taken is held within the limits.
    const double res =
        std::clamp(dpi ? *dpi : largest_image_dpi(input, index).value_or(kPdfDefaultDpi),
                   kMinPdfDpi, kMaxPdfDpi);
    const poppler::rectf size = page->page_rect();
    // Page sizes are in points, 72 to the inch: 612 x 792 at 300 dpi gives 2550 x 3300 pixels.
    // Doubles keep the product of a huge page from overflowing.
    const double w = std::ceil(size.width() * res / 72.0),
                 h = std::ceil(size.height() * res / 72.0);
    if (w * h > double(kMaxPagePixels.value))
        throw std::runtime_error(page_error_text(
            input.name, index,
            std::to_string(int64_t(w)) + " x " + std::to_string(int64_t(h)) + " pixels at " +
                std::to_string(int(std::lround(res))) + " dpi, more than the limit of " +
                std::to_string(kMaxPagePixels.value)));
    poppler::page_renderer renderer;
    // grey_pix reads one byte per pixel, so this format must change together with it.
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    PixHandle pix = grey_pix(renderer.render_page(page.get(), res, res));
    // A failed rendering shows up here as a missing or empty pix.
    if (!pix || pixGetWidth(pix.get()) < 1)
        throw std::runtime_error(page_error_text(input.name, index, "the page cannot be rendered"));
    const auto dots = static_cast<l_int32>(std::lround(res));
    pixSetResolution(pix.get(), dots, dots);
    return pix;
}

}  // namespace match::pdf
