// readpage: pages of text (scanned or photographed images) to their text on
// standard output, UTF-8: lines in reading order, one space between words,
// a blank line between blocks, a form feed between pages.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug_image.h"
#include "lexicon.h"
#include "page_read.h"
#include "page_reading.h"
#include "state/version.h"
#include "template_choice.h"
#include "tool_main.h"

#ifndef MATCH_DATA_DIR
// Used only when the build defines no data directory of its own.
#define MATCH_DATA_DIR "data"
#endif

namespace match {
namespace {

struct Settings {
    std::vector<std::string> pages;
    std::string templates = kDefaultTemplates;
    std::string lexicon;  // empty: the first of kLexiconPaths
    std::string debug_image;
    int threshold = 0;  // 0: Sauvola's adaptive threshold
    int threads = 0;
    bool no_deskew = false, no_context = false, adapt = false;
};

// Binds each option to a field of s, which CLI11 fills during parsing, so s must outlive the
// parse; a field whose option is not given keeps its default.
void add_options(CLI::App& app, Settings& s) {
    app.add_option("PAGE", s.pages, "page images (PNG, TIFF, PNM, JPEG, ...)")->required();
    app.add_option("--templates", s.templates,
                   "support file, or the name of a bundled set (default mixed)");
    // The range check refuses 0 on the command line, so a threshold of 0 can only mean that the
    // option was not given.
    app.add_option("--threshold", s.threshold,
                   "fixed binarisation level 1..255 of darkness (default: adaptive)")
        ->check(CLI::Range(1, 255));
    app.add_option("--threads", s.threads, "threads (default: one per core)")
        ->check(CLI::Range(0, 1024));
    app.add_flag("--no-deskew", s.no_deskew, "leave a skewed page as it is");
    app.add_option("--debug-image", s.debug_image,
                   "write the binarised page with the boxes found as PNG (PATH; with several "
                   "pages, PATH-2.png and on for the later ones)");
    app.add_option("--lexicon", s.lexicon,
                   "word list, one word a line (default /usr/share/dict/american-english)");
    app.add_flag("--no-context", s.no_context, "read every character by its shape alone");
    app.add_flag("--adapt", s.adapt,
                 "read again what was not read with confidence, with templates made from the "
                 "page's own confidently read characters");
    app.set_version_flag("--version", std::string("readpage ") + kVersion);
}

// PATH for the first page of the run, PATH less its .png and -N.png for page N.
std::string numbered(const std::string& path, int page) {
    if (page == 1) return path;
    // The size test leaves a path that is nothing but ".png" whole. For page 2, both out.png and
    // out give out-2.png.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return (png ? path.substr(0, path.size() - 4) : path) + "-" + std::to_string(page) + ".png";
}

// The named word list, or the default one; without one, a note says that
// words are read by their shapes alone.
Lexicon lexicon_for(const std::string& named) {
    const std::string path = named.empty() ? default_lexicon_path() : named;
    if (path.empty()) {
        std::fprintf(stderr,
                     "readpage: note: no word list at %s (Debian package wamerican); words are "
                     "read by their shapes alone\n",
                     kLexiconPaths[0]);
        // An empty list rather than an error: the run goes on and its exit status is not affected.
        return {};
    }
    return load_lexicon(path);
}

// Reads every page of one file; false when a page could not be read.
bool read_file(const std::string& path, const Settings& s, const PageTemplates& templates,
               const Lexicon& lexicon, bool& first_page, int& page_number) {
    BinariseOptions binarise;
    if (s.threshold > 0) binarise.threshold = s.threshold;
    binarise.deskew = !s.no_deskew;
    ReaderSettings reader;
    reader.threads = s.threads;
    // Only the address is handed over, so the list must live until the last page is read. With
    // --no-context it points to an empty list and is not null.
    reader.lexicon = &lexicon;
    reader.adapt = s.adapt;
    bool ok = true;
    // When the pages cannot be counted, the exception passes to run, before any form feed is
    // written for this file.
    const int pages = count_pages(path);
    for (int i = 0; i < pages; ++i) {
        // Written before the page is tried, so a page that fails still keeps its place between
        // form feeds. The flag is the caller's, which puts a form feed between files too.
        if (!first_page) std::fputc('\f', stdout);
        first_page = false;
        try {
            const InkPage ink = read_ink_page(path, i, binarise);
            const ReadPage page = read_page(ink.ink, templates, reader);
            if (!s.debug_image.empty())
                write_debug_image(numbered(s.debug_image, page_number), ink.ink, page);
            // Counted before the test for text: a page without characters uses up a number, while
            // one that threw earlier does not.
            ++page_number;
            if (page.char_count() == 0)
                throw std::runtime_error("page " + std::to_string(i + 1) + " of " + path +
                                         ": no text found");
            const std::string text = page_text(page);
            std::fwrite(text.data(), 1, text.size(), stdout);
        } catch (const std::exception& e) {
            // Text still buffered goes out first, so that the message follows the pages before it
            // when both streams share a terminal.
            std::fflush(stdout);
            std::fprintf(stderr, "readpage: %s\n", e.what());
            ok = false;
        }
    }
    return ok;
}

// Loads the templates and the word list once for all files; an exception from either ends the run
// in run_tool's handler, while one from a file is reported here and the next file is tried.
int run(const Settings& s) {
    const PageTemplates templates = load_template_set(s.templates, MATCH_DATA_DIR);
    const Lexicon lexicon = s.no_context ? Lexicon() : lexicon_for(s.lexicon);
    bool first = true, ok = true;
    int page_number = 1;
    for (const std::string& path : s.pages) {
        try {
            // The call stands left of && so that it is made even after a failure; the other way
            // round, one bad file would skip all the later ones.
            ok = read_file(path, s, templates, lexicon, first, page_number) && ok;
        } catch (const std::exception& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "readpage: %s\n", e.what());
            ok = false;
        }
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    CLI::App app{"readpage: the text of pages of print, from their images"};
    match::Settings settings;
    match::add_options(app, settings);
    // The macro returns from main itself on a bad option, --help or --version, so nothing is
    // loaded then.
    CLI11_PARSE(app, argc, argv);
    return match::run_tool("readpage", [&] { return match::run(settings); });
}
