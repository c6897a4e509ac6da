/*
 * Declares the page reader's command line and turns the parsed values into the settings of a run.
 * add_options ties options to the fields of an Options object, CLI11 fills these during the parse,
 * and run_settings then copies them into a RunSettings, so the calls must come in that order.
 * Ranges and names are checked by the options, which leaves run_settings to translate: it turns
 * the --no- switches round and keeps a setting's own default where a value of 0 says that nothing
 * was given. readpage and readpage-mpi both use these functions, so a new option reaches both.
 */
#include "options.h"

#include <cstdio>

#include "image/pdf_pages.h"
#include "page/outputs/parameter_list.h"
#include "page/run/run_jobs.h"
#include "state/version.h"

namespace match::readpage {

namespace {

struct NamedLayout {
    const char* name;
    LayoutMode mode;
};
// The one place that pairs a --layout name with its mode: add_options builds the list of allowed
// names from it and layout_mode searches it. A new layout needs a row here, and a word in the help
// text of --layout, which names them by hand.
constexpr NamedLayout kLayouts[] = {{"page", LayoutMode::page},
                                    {"sparse", LayoutMode::sparse},
                                    {"single-line", LayoutMode::line},
                                    {"single-word", LayoutMode::word},
                                    {"single-char", LayoutMode::character}};

// The codes 104 to 109 are those CLI11 gives its own parse errors, such as 105 for a value that
// fails a check and 106 for a missing required option. The programs return them where they handle
// the parse; they are not set here.
constexpr const char* kFooter =
    "Inputs: an image file (PNG, TIFF of any number of pages, PNM, JPEG, ...), a PDF (each page\n"
    "rendered at its scan's resolution), - for one image or PDF on standard input, a folder for\n"
    "every image and PDF in it in name order, or @LIST for the paths listed one a line in LIST.\n"
    "The text goes to standard output: a blank line between blocks, a form feed between pages\n"
    "(a page that cannot be read keeps its place, an empty part). A table output or --pdf given\n"
    "as - goes to standard output instead of the text (one of them at most).\n"
    "\n"
    "Exit status: 0 every page was read; 1 a page was refused (each refusal is a line on\n"
    "standard error naming the page; the other pages are read and every output is written), an\n"
    "output could not be written (standard output among them), or the run could not start\n"
    "(templates, model or word list unreadable or past its limit, an output naming a file the\n"
    "run reads, an output that cannot be written where it is named or is held by another run:\n"
    "nothing is written then); 128 + N stopped by signal N (130 SIGINT, 143 SIGTERM: the\n"
    "outputs hold the pages finished, whole); 104 to 109 a command line that cannot be used\n"
    "(a value not a number, out of range, a missing PAGE, an unknown option).";

}  // namespace

// A name that is not in the table, the empty one too, gives page; the IsMember check on --layout
// keeps misspelt names from getting this far.
LayoutMode layout_mode(const std::string& name) {
    for (const NamedLayout& l : kLayouts)
        if (name == l.name) return l.mode;
    return LayoutMode::page;
}

// CLI11 keeps references to the fields of s and writes to them when app parses, so s must still
// exist then. Several defaults in the help are built from the tuning constants, so the text
// follows when such a constant changes.
void add_options(CLI::App& app, Options& s) {
    app.add_option("PAGE", s.pages,
                   "inputs: image files, PDFs, - (standard input), folders, @LIST (see below)")
        ->required();
    app.add_option("--templates", s.templates,
                   "support file, or the name of a bundled set: page (the default) or mixed");
    // The range starts at 1, which leaves 0 free to mean not given in run_settings.
    app.add_option("--threshold", s.threshold,
                   "fixed binarisation level 1..255 of darkness (default: adaptive)")
        ->check(CLI::Range(1, 255));
    app.add_option("--sauvola", s.sauvola,
                   "Sauvola's k for the adaptive threshold, 0.01..1: higher thins the ink "
                   "(default " +
                       text_of(kSauvolaFactor) + ", or " + text_of(kBrokenSauvola) +
                       " on a page whose thin strokes it breaks)")
        ->check(CLI::Range(0.01, 1.0));
    app.add_option("--threads", s.threads, "threads (default: one per core)")
        ->check(CLI::Range(0, 1024));
    app.add_option("--jobs", s.jobs,
                   "pages read side by side, the threads shared out between them; the outputs "
                   "are the same, in the inputs' order (default: one page per " +
                       std::to_string(kThreadsPerLane) +
                       " threads, at most the pages; 1 for one page)")
        ->check(CLI::Range(0, kMaxJobs));
    app.add_flag("--no-deskew", s.no_deskew, "leave a skewed page as it is");
    app.add_flag("--no-orient", s.no_orient,
                 "leave a page turned a quarter, upside down or mirrored as it is (by default "
                 "its lines and the reach of its letters tell which way up it stands, and it is "
                 "set upright; a page that hardly reads as words is also read mirrored)");
    app.add_flag("--no-reread", s.no_reread,
                 "never read a page a second time: by default a page whose text is mostly not "
                 "words of the list, or whose thin strokes broke, is read again from other ink "
                 "(its faint thin strokes counted as ink; Sauvola's k " +
                     text_of(kCheckSauvola) + ") and the better reading kept");
    app.add_option("--tsv", s.tsv,
                   "write one row per character to this file (TSV; - for standard output)");
    app.add_option("--hocr", s.hocr,
                   "write the pages as hOCR (HTML) to this file (- for standard output)");
    app.add_option(
        "--report", s.report,
        "write a JSON Lines report with the pages' geometry to this file (- for standard output)");
    app.add_option("--debug-image", s.debug_image,
                   "write the binarised page with the boxes found as PNG (PATH; with several "
                   "pages, PATH-2.png and on for the later ones)");
    app.add_option("--ranker", s.ranker,
                   "ranking model file, or none for the weighted places (default: a bundled "
                   "set's model, data/page.model or data/sqmatch.model, else none)");
    app.add_option("--cascade", s.cascade,
                   "probability at which the page set's first reading (its first 62 "
                   "templates) is sure enough to fit only its best characters' other "
                   "templates (default " +
                       text_of(kSureReading) + ")")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--cascade-doubt", s.cascade_doubt,
                   "probability below which the page set's model, over those fits, doubts a "
                   "character and every template is fitted after all (default " +
                       text_of(kDoubtedReading) + ")")
        ->check(CLI::Range(0.0, 1.0));
    // The lower bound of 0 also protects run_settings, which casts the value to size_t, where -1
    // would turn into a huge count.
    app.add_option("--prefilter", s.prefilter,
                   "where the first reading is not sure, fit the other templates of only the "
                   "K characters likeliest by its probabilities and their unfitted shapes; 0 "
                   "fits all of them (default " +
                       text_of(kPrefilterCharacters) + ")")
        ->check(CLI::Range(0, kMaxPageTemplates.value));
    app.add_option("--prefilter-doubt", s.prefilter_doubt,
                   "where the page set's model doubts a character, fit the other templates of "
                   "only its best K characters; 0 fits all of them (default " +
                       text_of(kDoubtCharacters) + ")")
        ->check(CLI::Range(0, kMaxPageTemplates.value));
    app.add_flag("--no-prefilter", s.no_prefilter,
                 "the first reading without the prefilter: an unsure or doubted character is "
                 "fitted with every template (as --prefilter 0 --prefilter-doubt 0)");
    app.add_flag("--no-cascade", s.no_cascade,
                 "fit every template of the page set for every character");
    // The std::string around the first literal is needed, since + does not join two character
    // pointers.
    app.add_option("--lexicon", s.lexicon,
                   std::string("word list, one word a line (default ") + kLexiconPaths[0] + ")");
    app.add_flag("--no-context", s.no_context, "read every character by its shape alone");
    app.add_flag("--no-split", s.no_split, "leave touching characters as one");
    app.add_flag("--no-merge", s.no_merge, "leave the pieces of a broken letter apart");
    app.add_option("--tsv-words", s.tsv_words,
                   "write the word table to this file (TSV: level page_num block_num par_num "
                   "line_num word_num left top width height conf text; - for standard output)");
    app.add_option("--alto", s.alto,
                   "write the pages as ALTO v4 XML to this file (- for standard output)");
    app.add_option("--pdf", s.pdf,
                   "write a searchable PDF to this file: each page's image with its words as "
                   "invisible text on their boxes (- for standard output)");
    std::vector<std::string> layouts;
    for (const NamedLayout& l : kLayouts) layouts.emplace_back(l.name);
    app.add_option("--layout", s.layout,
                   "what the image holds: page (blocks and columns, the default), sparse (text "
                   "anywhere, each line its own block), single-line, single-word or single-char "
                   "(an image cropped to one)")
        ->check(CLI::IsMember(layouts));
    app.add_option("--dpi", s.dpi,
                   "render a PDF's pages at this resolution (default: the resolution of each "
                   "page's largest image, 300 without one)")
        ->check(CLI::Range(kMinPdfDpi, kMaxPdfDpi));
    app.add_flag("--skip-text", s.skip_text,
                 "pass over a PDF's pages that already hold text, with a note (default: read "
                 "them all the same)");
    app.add_option("--data", s.data,
                   "folder of the bundled template sets and models (default: share/readpage of "
                   "the installation, else the source tree's data/)");
    app.add_flag("--adapt", s.adapt,
                 "read again what was not read with confidence, with templates made from the "
                 "page's own confidently read characters");
    // Bound to no field: only the callback below asks whether it was given, so alone it changes
    // nothing in the run.
    app.add_flag("--markdown")
        ->description("with --print-parameters: the values as one Markdown table");
    // CLI11 runs this callback once all arguments are read but before it checks for required
    // options. So the list prints without a PAGE, and --markdown counts whether it stands before
    // or after --print-parameters.
    app.add_flag_callback(
        "--print-parameters",
        [&app] {
            const ListForm form = app.count("--markdown") > 0 ? ListForm::markdown : ListForm::text;
            std::fputs(parameter_list(form).c_str(), stdout);
            // Success is a parse error with exit code 0: throwing it stops the parse, and the
            // caller's handling of parse errors ends the program with 0 before a page is read.
            throw CLI::Success();
        },
        "print every stage's tuning values (stage, name, value, unit and reason) and exit");
    app.set_version_flag("--version", std::string("readpage ") + kVersion);
    app.footer(kFooter);
}

// Must come after the parse, as it relies on the checks made there. Some fields are copied whether
// or not their option was given and others only when it was, which decides whose default counts:
// that of Options or that of RunSettings.
RunSettings run_settings(const Options& s, const std::string& data_dir) {
    RunSettings run;
    run.pages = s.pages;
    SessionSettings& r = run.reading;
    r.templates = s.templates;
    r.ranker = s.ranker;
    r.lexicon = s.lexicon;
    // The options say what to leave out and the settings say what to do, so the switches are
    // turned round here and below: --no-context gives context = false.
    r.context = !s.no_context;
    r.data_dir = s.data.empty() ? data_dir : s.data;
    r.cascade = !s.no_cascade;
    // Copied without a test, so when --cascade is left out it is the default in Options that takes
    // effect.
    r.cascade_sure = s.cascade;
    r.cascade_doubt = s.cascade_doubt;
    // --no-prefilter is looked at first, so numbers given along with it are dropped. In the pair
    // the order matters: both are size_t, and a swap would compile unnoticed.
    if (s.no_prefilter)
        r.prefilter = {};
    else
        r.prefilter = {static_cast<size_t>(s.prefilter), static_cast<size_t>(s.prefilter_doubt)};
    // 0 means not given and keeps the default of the settings: --threshold 128 fixes the level at
    // 128, while no option leaves the adaptive cut. --sauvola and --dpi work the same way.
    if (s.threshold > 0) r.binarise.threshold = s.threshold;
    if (s.sauvola > 0.0) r.binarise.sauvola_factor = s.sauvola;
    r.binarise.deskew = !s.no_deskew;
    r.reader.adapt = s.adapt;
    r.reader.split = !s.no_split;
    r.reader.merge = !s.no_merge;
    r.reader.reread = !s.no_reread;
    r.reader.orient = !s.no_orient;
    r.reader.layout = layout_mode(s.layout);
    if (s.dpi > 0.0) r.pdf_dpi = s.dpi;
    // readpage-mpi replaces this after the call with the count it gets from mpi.threads.
    r.threads = s.threads;
    run.jobs = s.jobs;
    run.skip_text = s.skip_text;
    // The output names are passed on as typed, so a - for standard output is still a plain string
    // here.
    run.tsv = s.tsv;
    run.hocr = s.hocr;
    run.report = s.report;
    run.debug_image = s.debug_image;
    run.tsv_words = s.tsv_words;
    run.alto = s.alto;
    run.pdf = s.pdf;
    return run;
}

}  // namespace match::readpage
