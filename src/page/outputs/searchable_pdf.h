// A searchable PDF: each page's image as it was read (grey, lossless), and
// over it an invisible text layer (text rendering mode 3), word by word in
// reading order, each word placed on its box: its glyphs sized to the
// word's height and stretched (Tz) to its width. The text is set in a small
// Type 3 font of the file's own, of empty glyphs of one width, whose
// ToUnicode map gives back every character read, so that a search, a copy
// or a text extraction finds the words where they are on the image.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "image/image_input.h"
#include "page/model/page_result.h"

namespace match {

// A page's image: 8-bit grey (0 black), row-major, at dpi dots per inch;
// the boxes of the page read from it are in its pixels.
struct PagePixels {
    int32_t rows = 0, cols = 0;
    std::span<const uint8_t> grey;
    double dpi = 300.0;
};

class SearchablePdf {
  public:
    SearchablePdf();
    ~SearchablePdf();
    SearchablePdf(const SearchablePdf&) = delete;
    SearchablePdf& operator=(const SearchablePdf&) = delete;

    // The page is added at once, its image compressed.
    void add_page(const PagePixels& image, const ReadPage& page);
    // A page of a PDF read, as it is (one that holds text of its own and
    // was passed over).
    void copy_page(const ImageInput& input, int index);
    // A page read from a PDF: the input's own page (its images as they
    // were, in colour), the text laid over it; `image` is the page as it
    // was rendered and read, turned by `degrees` (clockwise) to read it.
    // Where the page cannot take the text (drawn turned, or of another
    // size), the image read is the page, as add_page makes it.
    void add_read_page(const ImageInput& input, int index, const PagePixels& image,
                       const ReadPage& page, double degrees);
    // The whole file (an empty document has no pages).
    std::string bytes();

  private:
    struct Document;
    std::unique_ptr<Document> doc_;
};

}  // namespace match
