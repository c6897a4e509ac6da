// readpage: pages of text (scanned or photographed images) to their text on
// standard output, UTF-8: lines in reading order, one space between words,
// a blank line between blocks, a form feed between pages.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image/page_image.h"
#include "input/output_file.h"
#include "page/characters/char_prefilter.h"
#include "page/characters/page_templates.h"
#include "page/outputs/debug_image.h"
#include "page/outputs/page_outputs.h"
#include "page/outputs/page_text.h"
#include "page/reading/page_reader.h"
#include "page/words/lexicon.h"
#include "page/words/reading_quality.h"
#include "platform/tool_main.h"
#include "state/version.h"

#ifndef MATCH_DATA_DIR
#define MATCH_DATA_DIR "data"
#endif

namespace match {
namespace {

struct Settings {
    std::vector<std::string> pages;
    std::string templates = kDefaultTemplates;
    std::string lexicon;  // empty: the first of kLexiconPaths
    std::string ranker;   // empty: a bundled set's own model
    std::string debug_image, tsv, hocr, report;
    int threshold = 0;     // 0: Sauvola's adaptive threshold
    double sauvola = 0.0;  // 0: chosen per page
    int threads = 0;
    double cascade = kSureReading;           // the first reading's sure probability
    double cascade_doubt = kDoubtedReading;  // the whole set's model doubts below it
    bool no_cascade = false;
    int prefilter = static_cast<int>(kPrefilterCharacters);    // 0: every template when unsure
    int prefilter_doubt = static_cast<int>(kDoubtCharacters);  // 0: every template when doubted
    bool no_prefilter = false;
    bool no_reread = false;
    bool no_deskew = false, no_context = false, adapt = false, no_split = false, no_merge = false;
};

void add_options(CLI::App& app, Settings& s) {
    app.add_option("PAGE", s.pages, "page images (PNG, TIFF, PNM, JPEG, ...)")->required();
    app.add_option("--templates", s.templates,
                   "support file, or the name of a bundled set: page (the default) or mixed");
    app.add_option("--threshold", s.threshold,
                   "fixed binarisation level 1..255 of darkness (default: adaptive)")
        ->check(CLI::Range(1, 255));
    app.add_option("--sauvola", s.sauvola,
                   "Sauvola's k for the adaptive threshold, 0.01..1: higher thins the ink "
                   "(default " +
                       std::to_string(kSauvolaFactor).substr(0, 4) + ", or " +
                       std::to_string(kBrokenSauvola).substr(0, 4) +
                       " on a page whose thin strokes it breaks)")
        ->check(CLI::Range(0.01, 1.0));
    app.add_option("--threads", s.threads, "threads (default: one per core)")
        ->check(CLI::Range(0, 1024));
    app.add_flag("--no-deskew", s.no_deskew, "leave a skewed page as it is");
    app.add_flag("--no-reread", s.no_reread,
                 "never read a page a second time: by default a page whose text is mostly not "
                 "words of the list, or whose thin strokes broke, is read again from other ink "
                 "(its faint thin strokes counted as ink; Sauvola's k 0.35) and the better "
                 "reading kept");
    app.add_option("--tsv", s.tsv, "write one row per character to this file (TSV)");
    app.add_option("--hocr", s.hocr, "write the pages as hOCR (HTML) to this file");
    app.add_option("--report", s.report,
                   "write a JSON Lines report with the pages' geometry to this file");
    app.add_option("--debug-image", s.debug_image,
                   "write the binarised page with the boxes found as PNG (PATH; with several "
                   "pages, PATH-2.png and on for the later ones)");
    app.add_option("--ranker", s.ranker,
                   "ranking model file, or none for the weighted places (default: a bundled "
                   "set's model, data/page.model or data/sqmatch.model, else none)");
    app.add_option("--cascade", s.cascade,
                   "probability at which the page set's first reading (its first 62 "
                   "templates) is sure enough to fit only its best characters' other "
                   "templates (default 0.9)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--cascade-doubt", s.cascade_doubt,
                   "probability below which the page set's model, over those fits, doubts a "
                   "character and every template is fitted after all (default 0.9)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--prefilter", s.prefilter,
                   "where the first reading is not sure, fit the other templates of only the "
                   "K characters likeliest by its probabilities and their unfitted shapes; 0 "
                   "fits all of them (default " +
                       std::to_string(kPrefilterCharacters) + ")")
        ->check(CLI::Range(0, kMaxPageTemplates));
    app.add_option("--prefilter-doubt", s.prefilter_doubt,
                   "where the page set's model doubts a character, fit the other templates of "
                   "only its best K characters; 0 fits all of them (default " +
                       std::to_string(kDoubtCharacters) + ")")
        ->check(CLI::Range(0, kMaxPageTemplates));
    app.add_flag("--no-prefilter", s.no_prefilter,
                 "the first reading without the prefilter: an unsure or doubted character is "
                 "fitted with every template (as --prefilter 0 --prefilter-doubt 0)");
    app.add_flag("--no-cascade", s.no_cascade,
                 "fit every template of the page set for every character");
    app.add_option("--lexicon", s.lexicon,
                   "word list, one word a line (default /usr/share/dict/american-english)");
    app.add_flag("--no-context", s.no_context, "read every character by its shape alone");
    app.add_flag("--no-split", s.no_split, "leave touching characters as one");
    app.add_flag("--no-merge", s.no_merge, "leave the pieces of a broken letter apart");
    app.add_flag("--adapt", s.adapt,
                 "read again what was not read with confidence, with templates made from the "
                 "page's own confidently read characters");
    app.set_version_flag("--version", std::string("readpage ") + kVersion);
}

// PATH for the first page of the run, PATH less its .png and -N.png for page N.
std::string numbered(const std::string& path, int page) {
    if (page == 1) return path;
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
        return {};
    }
    return load_lexicon(path);
}

// What a run gathers as it goes: the outputs written at its end, and its
// count of pages.
struct RunState {
    std::string tsv, hocr, report;
    int pages = 0, refused = 0, total = 0;
    bool progress = false;  // a progress line on the terminal
};

void refuse(RunState& run, const std::string& why) {
    std::fflush(stdout);
    if (run.progress) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "readpage: %s\n", why.c_str());
    ++run.refused;
}

ReaderSettings reader_settings(const Settings& s, const Lexicon& lexicon) {
    ReaderSettings reader;
    reader.threads = s.threads;
    reader.lexicon = &lexicon;
    reader.adapt = s.adapt;
    reader.split = !s.no_split;
    reader.merge = !s.no_merge;
    return reader;
}

// The word list, loaded on a thread of its own while the first page is
// decoded and binarised; a failure to load it ends the run as before.
struct LexiconLoad {
    std::future<Lexicon> loading;
    std::optional<Lexicon> loaded;

    const Lexicon& get() {
        if (!loaded) loaded = loading.get();
        return *loaded;
    }
};

BinariseOptions binarise_options(const Settings& s) {
    BinariseOptions binarise;
    if (s.threshold > 0) binarise.threshold = s.threshold;
    if (s.sauvola > 0.0) binarise.sauvola_factor = s.sauvola;
    binarise.deskew = !s.no_deskew;
    return binarise;
}

InkPage read_ink(const PageSource& at, const BinariseOptions& binarise) {
    return read_ink_page(at.file, at.index, binarise);
}

struct Reading {
    InkPage ink;
    ReadPage page;
};

Reading read_ink_as_text(InkPage ink, const PageTemplates& templates,
                         const ReaderSettings& reader) {
    ReadPage page = read_page(ink.ink, templates, reader);
    page.skew_degrees = ink.skew_degrees;
    page.sauvola_factor = ink.sauvola_factor;
    page.hairlines_joined = ink.hairlines_joined;
    return {std::move(ink), std::move(page)};
}

// The page read; one whose text is mostly not listed words (kRereadBelow),
// or whose thin strokes the default k broke, is read again from other ink
// (its faint thin strokes joined; at the check's k where the page chose
// another), and the reading that scores best kept (reading_score).
Reading read_best(const PageSource& at, InkPage ink, const Settings& s,
                  const PageTemplates& templates, const Lexicon& lexicon) {
    const ReaderSettings reader = reader_settings(s, lexicon);
    Reading best = read_ink_as_text(std::move(ink), templates, reader);
    if (s.no_reread || s.threshold > 0 || lexicon.empty()) return best;
    const double k = best.ink.sauvola_factor;
    const bool broken = s.sauvola == 0.0 && k == kBrokenSauvola;
    if (listed_share(best.page, lexicon) >= kRereadBelow && !broken) return best;
    double best_score = reading_score(best.page, lexicon);
    std::vector<BinariseOptions> seconds(1, binarise_options(s));
    seconds[0].join_hairlines = true;
    seconds[0].sauvola_factor = k;
    if (s.sauvola == 0.0 && k != kCheckSauvola) {
        seconds.push_back(binarise_options(s));
        seconds[1].sauvola_factor = kCheckSauvola;
    }
    for (const BinariseOptions& second : seconds) {
        std::optional<InkPage> other;
        try {
            other = read_ink(at, second);
        } catch (const std::exception&) {
            break;  // a second reading only ever adds: the first stands
        }
        Reading again = read_ink_as_text(std::move(*other), templates, reader);
        const double score = reading_score(again.page, lexicon);
        if (score > best_score + kRereadGain) {
            best = std::move(again);
            best_score = score;
        }
    }
    return best;
}

void read_one(const PageSource& at, InkPage ink, const Settings& s, const PageTemplates& templates,
              const Lexicon& lexicon, RunState& run) {
    const Reading best = read_best(at, std::move(ink), s, templates, lexicon);
    const ReadPage& page = best.page;
    if (!s.debug_image.empty())
        write_debug_image(numbered(s.debug_image, at.number), best.ink.ink, page);
    if (page.char_count() == 0)
        throw std::runtime_error("page " + std::to_string(at.index + 1) + " of " + at.file +
                                 ": no text found");
    const std::string text = page_text(page);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!s.tsv.empty()) run.tsv += tsv_rows(page, at);
    if (!s.hocr.empty()) run.hocr += hocr_page(page, at);
    if (!s.report.empty()) run.report += report_page_line(page, at);
}

// Reads every page of one file, each refusal a line on standard error.
void read_file(const std::string& path, int pages, const Settings& s,
               const PageTemplates& templates, LexiconLoad& lexicon, RunState& run) {
    for (int i = 0; i < pages; ++i) {
        if (run.pages > 0) std::fputc('\f', stdout);
        const PageSource at{path, i, ++run.pages};
        if (run.progress) {
            std::fprintf(stderr, "\r\033[Kreadpage: page %d of %d", at.number, run.total);
            std::fflush(stderr);
        }
        std::optional<InkPage> ink;
        try {
            ink = read_ink(at, binarise_options(s));
        } catch (const std::exception& e) {
            refuse(run, e.what());
            continue;
        }
        const Lexicon& words = lexicon.get();
        try {
            read_one(at, std::move(*ink), s, templates, words, run);
        } catch (const std::exception& e) {
            refuse(run, e.what());
        }
    }
}

void write_outputs(const Settings& s, const RunState& run, const std::string& templates,
                   const std::string& lexicon) {
    const auto write = [](const std::string& path, const std::string& text) {
        write_file_atomically(
            path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    };
    const std::string version = kVersion;
    if (!s.tsv.empty()) write(s.tsv, tsv_header() + run.tsv);
    if (!s.hocr.empty()) write(s.hocr, hocr_start(version) + run.hocr + hocr_end());
    if (!s.report.empty()) {
        write(s.report, report_run_line(version, templates, lexicon) + run.report +
                            report_end_line(run.pages, run.refused));
    }
}

// The same file, the paths made whole (neither need exist).
bool same_path(const std::string& a, const std::string& b) {
    std::error_code ec;
    const auto whole = [&](const std::string& p) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
    };
    return whole(a) == whole(b);
}

// An output that names a page or another output would destroy it.
void refuse_clashing_outputs(const Settings& s) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--tsv", &s.tsv},
        {"--hocr", &s.hocr},
        {"--report", &s.report},
        {"--debug-image", &s.debug_image}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
        const auto& [option, path] = outputs[i];
        if (path->empty()) continue;
        for (const std::string& page : s.pages)
            if (same_path(*path, page))
                throw std::invalid_argument(std::string(option) + " " + *path + " names the page " +
                                            page + "; refusing to overwrite it");
        for (size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[j].second->empty() && same_path(*path, *outputs[j].second))
                throw std::invalid_argument(std::string(option) + " and " + outputs[j].first +
                                            " name one file " + *path + "; give each its own");
    }
}

Prefilter prefilter_of(const Settings& s) {
    if (s.no_prefilter) return {};
    return {static_cast<size_t>(s.prefilter), static_cast<size_t>(s.prefilter_doubt)};
}

int run(const Settings& s) {
    refuse_clashing_outputs(s);
    LexiconLoad lexicon{
        std::async(std::launch::async,
                   [&s] { return s.no_context ? Lexicon() : lexicon_for(s.lexicon); }),
        std::nullopt};
    PageTemplates templates = load_template_set(s.templates, MATCH_DATA_DIR, s.ranker);
    if (const std::string first = bundled_first_reading(s.templates);
        !first.empty() && !s.no_cascade)
        add_first_reading(templates, first, MATCH_DATA_DIR, s.cascade, s.cascade_doubt,
                          kSureCharacters, prefilter_of(s));
    const std::string lexicon_path = s.no_context        ? std::string()
                                     : s.lexicon.empty() ? default_lexicon_path()
                                                         : s.lexicon;
    RunState run;
    std::vector<int> pages(s.pages.size(), 0);
    for (size_t i = 0; i < s.pages.size(); ++i) {
        try {
            pages[i] = count_pages(s.pages[i]);
        } catch (const std::exception& e) {
            refuse(run, e.what());
        }
        run.total += pages[i];
    }
    run.progress = run.total > 1 && isatty(fileno(stderr)) != 0;
    for (size_t i = 0; i < s.pages.size(); ++i)
        read_file(s.pages[i], pages[i], s, templates, lexicon, run);
    lexicon.get();  // a word list that cannot be read fails the run even with no page read
    std::fflush(stdout);
    if (run.progress) std::fputs("\r\033[K", stderr);
    write_outputs(s, run, templates.path, lexicon_path);
    return run.refused == 0 ? 0 : 1;
}

}  // namespace
}  // namespace match

static int parse_and_run(int argc, char** argv) {
    CLI::App app{"readpage: the text of pages of print, from their images"};
    match::Settings settings;
    match::add_options(app, settings);
    CLI11_PARSE(app, argc, argv);
    return match::run(settings);
}

int main(int argc, char** argv) {
    return match::run_tool("readpage", [&] { return parse_and_run(argc, argv); });
}
