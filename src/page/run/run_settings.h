// What a run of the page reader is given: its inputs, the reading session
// they are read with (templates, word list, binarisation, layout), and the
// files it writes beside the text on standard output.
#pragma once

#include <string>
#include <vector>

#include "page/session/session_settings.h"

namespace match {

struct RunSettings {
    // As named: files, "-" for standard input, folders, @LIST (run_inputs.h).
    std::vector<std::string> pages;
    SessionSettings reading;
    bool skip_text = false;  // a PDF's pages that already hold text passed over
    int jobs = 0;            // pages read side by side; 0: chosen by run_jobs
    // Empty: not written.
    std::string tsv, hocr, report, debug_image, tsv_words, alto, pdf;
};

}  // namespace match
