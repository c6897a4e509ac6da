// What a run of the page reader is given: its pages, the template set and
// word list it reads them with, how each page is binarised and read, and
// the files it writes beside the text on standard output.
#pragma once

#include <string>
#include <vector>

#include "image/page_image.h"
#include "page/characters/char_prefilter.h"
#include "page/characters/page_templates.h"
#include "page/reading/reader_settings.h"

namespace match {

struct RunSettings {
    std::vector<std::string> pages;  // image files, in order
    std::string templates = kDefaultTemplates;
    std::string ranker;             // empty: a bundled set's own model
    std::string lexicon;            // empty: the first of kLexiconPaths
    bool context = true;            // words read with the word list
    std::string data_dir = "data";  // where the bundled sets are
    // The bundled set's cheaper first reading (page_templates.h).
    bool cascade = true;
    double cascade_sure = kSureReading.value, cascade_doubt = kDoubtedReading.value;
    Prefilter prefilter{kPrefilterCharacters.value, kDoubtCharacters.value};
    BinariseOptions binarise;
    ReaderSettings reader;                       // its lexicon is the run's
    int threads = 0;                             // 0: one per core
    std::string tsv, hocr, report, debug_image;  // empty: not written
};

}  // namespace match
