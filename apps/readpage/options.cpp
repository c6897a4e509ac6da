#include "options.h"

#include <cstdio>

#include "page/outputs/parameter_list.h"
#include "state/version.h"

namespace match::readpage {

void add_options(CLI::App& app, Options& s) {
    app.add_option("PAGE", s.pages, "page images (PNG, TIFF, PNM, JPEG, ...)")->required();
    app.add_option("--templates", s.templates,
                   "support file, or the name of a bundled set: page (the default) or mixed");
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
    app.add_flag("--no-deskew", s.no_deskew, "leave a skewed page as it is");
    app.add_flag("--no-reread", s.no_reread,
                 "never read a page a second time: by default a page whose text is mostly not "
                 "words of the list, or whose thin strokes broke, is read again from other ink "
                 "(its faint thin strokes counted as ink; Sauvola's k " +
                     text_of(kCheckSauvola) + ") and the better reading kept");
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
                   "templates (default " +
                       text_of(kSureReading) + ")")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--cascade-doubt", s.cascade_doubt,
                   "probability below which the page set's model, over those fits, doubts a "
                   "character and every template is fitted after all (default " +
                       text_of(kDoubtedReading) + ")")
        ->check(CLI::Range(0.0, 1.0));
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
    app.add_option("--lexicon", s.lexicon,
                   std::string("word list, one word a line (default ") + kLexiconPaths[0] + ")");
    app.add_flag("--no-context", s.no_context, "read every character by its shape alone");
    app.add_flag("--no-split", s.no_split, "leave touching characters as one");
    app.add_flag("--no-merge", s.no_merge, "leave the pieces of a broken letter apart");
    app.add_flag("--adapt", s.adapt,
                 "read again what was not read with confidence, with templates made from the "
                 "page's own confidently read characters");
    app.add_flag("--markdown")
        ->description("with --print-parameters: the values as one Markdown table");
    app.add_flag_callback(
        "--print-parameters",
        [&app] {
            const ListForm form = app.count("--markdown") > 0 ? ListForm::markdown : ListForm::text;
            std::fputs(parameter_list(form).c_str(), stdout);
            throw CLI::Success();
        },
        "print every stage's tuning values (stage, name, value, unit and reason) and exit");
    app.set_version_flag("--version", std::string("readpage ") + kVersion);
}

RunSettings run_settings(const Options& s, const std::string& data_dir) {
    RunSettings run;
    run.pages = s.pages;
    run.templates = s.templates;
    run.ranker = s.ranker;
    run.lexicon = s.lexicon;
    run.context = !s.no_context;
    run.data_dir = data_dir;
    run.cascade = !s.no_cascade;
    run.cascade_sure = s.cascade;
    run.cascade_doubt = s.cascade_doubt;
    if (s.no_prefilter)
        run.prefilter = {};
    else
        run.prefilter = {static_cast<size_t>(s.prefilter), static_cast<size_t>(s.prefilter_doubt)};
    if (s.threshold > 0) run.binarise.threshold = s.threshold;
    if (s.sauvola > 0.0) run.binarise.sauvola_factor = s.sauvola;
    run.binarise.deskew = !s.no_deskew;
    run.reader.adapt = s.adapt;
    run.reader.split = !s.no_split;
    run.reader.merge = !s.no_merge;
    run.reader.reread = !s.no_reread;
    run.threads = s.threads;
    run.tsv = s.tsv;
    run.hocr = s.hocr;
    run.report = s.report;
    run.debug_image = s.debug_image;
    return run;
}

}  // namespace match::readpage
