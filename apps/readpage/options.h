// readpage's command line: its options as the user gives them, and the
// run they describe.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "page/run/run_settings.h"

namespace match::readpage {

struct Options {
    std::vector<std::string> pages;
    std::string templates = kDefaultTemplates;
    std::string lexicon;  // empty: the first of kLexiconPaths
    std::string ranker;   // empty: a bundled set's own model
    std::string debug_image, tsv, hocr, report, tsv_words, alto, pdf;
    std::string layout = "page";
    std::string data;  // empty: the installed or the source tree's data folder
    double dpi = 0.0;  // 0: a PDF page's scan resolution
    bool skip_text = false;
    int threshold = 0;     // 0: Sauvola's adaptive threshold
    double sauvola = 0.0;  // 0: chosen per page
    int threads = 0;
    int jobs = 0;                                  // 0: chosen by the run (run_jobs.h)
    double cascade = kSureReading.value;           // the first reading's sure probability
    double cascade_doubt = kDoubtedReading.value;  // the whole set's model doubts below it
    bool no_cascade = false;
    int prefilter = static_cast<int>(kPrefilterCharacters.value);  // 0: every template when unsure
    int prefilter_doubt =
        static_cast<int>(kDoubtCharacters.value);  // 0: every template when doubted
    bool no_prefilter = false;
    bool no_reread = false;
    bool no_orient = false;
    bool no_deskew = false, no_context = false, adapt = false, no_split = false, no_merge = false;
};

// Every option, each with its help and its limits.
void add_options(CLI::App& app, Options& s);

// The run the options ask for; data_dir holds the bundled sets unless
// --data names another folder.
RunSettings run_settings(const Options& s, const std::string& data_dir);

// The layout modes by their names on the command line.
LayoutMode layout_mode(const std::string& name);

}  // namespace match::readpage
