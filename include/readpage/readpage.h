// readpage as a library: the text of pages of print from their images.
// Read an image (a file, its bytes in memory, or a grey, RGB or RGBA pixel
// buffer) with settings, and get its pages: blocks of lines of words of
// characters, each with its box, confidence and candidates, each line with
// its baseline and letter heights; and the page's text, hOCR, ALTO and word
// table as the readpage program writes them. This header is the whole
// interface: plain types, the standard library, nothing of the reader's
// own. Failures are thrown as readpage::Error with a one-line message
// naming the input. A C interface over it is in readpage/readpage_c.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__)
#define READPAGE_API __attribute__((visibility("default")))
#else
#define READPAGE_API
#endif

namespace readpage {

class READPAGE_API Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A box in the image's pixels: left and top columns and rows from 0.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// A character the reader also weighed, and its probability when the
// template set's model gives one.
struct Candidate {
    std::string text;  // one character, UTF-8
    std::optional<float> confidence;
};

struct Char {
    std::string text;  // one character, UTF-8 (U+FFFD when unknown)
    Box box;
    float confidence = 0.f;             // 0 to 1
    std::vector<Candidate> candidates;  // best first
};

struct Word {
    std::string text;
    Box box;
    float confidence = 0.f;  // its least sure character's
    std::vector<Char> chars;
};

// The baseline: a straight line across the page (rows grow downward).
struct Baseline {
    double row = 0.0;    // at column 0 of the page
    double slope = 0.0;  // rows per column
    double at(double column) const { return row + slope * column; }
};

struct Line {
    Box box;
    Baseline baseline;
    double x_height = 0.0, cap_height = 0.0;  // pixels above the baseline
    std::vector<Word> words;                  // left to right
};

struct Block {
    Box box;
    std::vector<Line> lines;  // top to bottom
};

// A page's image as it was read: 8-bit grey (0 black), rows top to bottom,
// `width` bytes a row; the page's boxes are in its pixels.
struct PageImage {
    int width = 0, height = 0;
    double dpi = 0.0;  // 0 when the input gave none
    std::vector<std::uint8_t> grey;
};

struct Page {
    std::string source;  // the file, or the name the bytes were given
    int index = 0;       // page of the source, from 0
    int width = 0, height = 0;
    double skew_degrees = 0.0;  // the turn undone before reading
    int turned_degrees = 0;     // and the quarter turns, clockwise, that set it upright
    double sauvola_k = 0.0;     // the binarisation's k (0 with a fixed threshold)
    bool hairlines_joined = false;
    std::vector<Block> blocks;  // in reading order; none when the page holds no text
    // The image read, kept with Settings::keep_image (a searchable PDF is
    // made of it); else none.
    std::shared_ptr<const PageImage> image;
};

// What the image holds: a page (blocks and columns), text anywhere (each
// line its own block), or one line, one word or one character.
enum class Layout { page, sparse, single_line, single_word, single_char };

struct Settings {
    std::string templates = "page";   // a bundled set's name, or a support file
    std::string ranker;               // a model file, "none", or empty: the set's own
    std::string word_list;            // empty: /usr/share/dict/american-english
    bool word_context = true;         // false: every character by its shape alone
    std::string data_dir;             // empty: the installation's share/readpage
    std::optional<int> threshold;     // a fixed binarisation level, 1 to 255
    std::optional<double> sauvola_k;  // none: chosen per page
    bool deskew = true, reread = true, split = true, merge = true, adapt = false;
    bool orient = true;  // a page turned a quarter or upside down set upright
    Layout layout = Layout::page;
    std::optional<double> pdf_dpi;  // none: each PDF page's scan resolution
    int threads = 0;                // 0: one per core
    bool keep_image = false;        // each page keeps its image (Page::image)
};

// A setting by its name as the program's option has it, without the
// dashes and with - as _ (templates, ranker, word_list, word_context,
// data_dir, threshold, sauvola_k, deskew, reread, split, merge, adapt,
// orient, layout, pdf_dpi, threads, keep_image), its value as text (true/false, a number, a
// layout's name: page, sparse, single-line, single-word, single-char).
// Throws Error naming the setting and the value when either is not known.
READPAGE_API void set_setting(Settings& settings, std::string_view name, std::string_view value);

enum class PixelFormat { grey = 1, rgb = 3, rgba = 4 };

// Pixels in memory, 8 bits a sample, rows top to bottom, `stride` bytes
// from one row's start to the next.
struct Pixels {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
    PixelFormat format = PixelFormat::grey;
};

// A reader holds the template set and word list between reads; one read at
// a time (a Reader is not shared between threads).
class READPAGE_API Reader {
  public:
    // Throws Error when the templates or the word list cannot be read.
    explicit Reader(const Settings& settings = {});
    ~Reader();
    Reader(Reader&&) noexcept;
    Reader& operator=(Reader&&) noexcept;

    // Every page of an image file or PDF.
    std::vector<Page> read(const std::string& path);
    // Every page of an encoded image or PDF in memory; name names it in
    // messages and in the pages.
    std::vector<Page> read_encoded(std::span<const std::uint8_t> bytes,
                                   const std::string& name = "buffer");
    Page read_pixels(const Pixels& pixels, const std::string& name = "pixels");

    // The template set's file the reader reads with, and its word list's
    // (empty when words are read by their shapes alone).
    std::string templates_path() const;
    std::string word_list_path() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// A reader made for one call.
READPAGE_API std::vector<Page> read(const std::string& path, const Settings& settings = {});

// The pages as the readpage program writes them: the text (lines, a blank
// line between blocks, a form feed between pages), hOCR, ALTO v4, and the
// word table; pages are numbered from 1 in the order given.
READPAGE_API std::string text(std::span<const Page> pages);
READPAGE_API std::string hocr(std::span<const Page> pages);
READPAGE_API std::string alto(std::span<const Page> pages);
READPAGE_API std::string word_tsv(std::span<const Page> pages);
// A searchable PDF of the pages (their images under an invisible layer of
// the text read, as the program's --pdf), made of the images the pages
// kept: read them with keep_image. Throws Error naming a page that kept
// none, or when the PDF module cannot be loaded.
READPAGE_API std::string searchable_pdf(std::span<const Page> pages);

// A row of the word table: level 1 page, 2 block, 3 paragraph, 4 line,
// 5 word; confidence 0 to 100 for a word, -1 for the others.
struct WordRow {
    int level = 1, page = 0, block = 0, paragraph = 0, line = 0, word = 0;
    Box box;
    int confidence = -1;
    std::string text;
};
READPAGE_API std::vector<WordRow> word_rows(std::span<const Page> pages);

READPAGE_API std::string version();

}  // namespace readpage
