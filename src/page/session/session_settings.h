// What a reading session is made with: the template set and word list its
// pages are read with, where the bundled sets are, how each page is
// decoded, binarised and read, and its threads. The readpage program and
// the library both read through one session (page_session.h).
#pragma once

#include <optional>
#include <string>

#include "image/page_image.h"
#include "page/characters/char_prefilter.h"
#include "page/characters/page_templates.h"
#include "page/reading/reader_settings.h"

namespace match {

struct SessionSettings {
    std::string templates = kDefaultTemplates;
    std::string ranker;             // empty: a bundled set's own model
    std::string lexicon;            // empty: the first of kLexiconPaths
    bool context = true;            // words read with the word list
    std::string data_dir = "data";  // where the bundled sets are
    // The bundled set's cheaper first reading (page_templates.h).
    bool cascade = true;
    double cascade_sure = kSureReading.value, cascade_doubt = kDoubtedReading.value;
    Prefilter prefilter{kPrefilterCharacters.value, kDoubtCharacters.value};
    // The glyph screen (screen_reading.h), for a set with a learned ranking:
    // the bundled one unless a path is named.
    bool screen = true;
    std::string screen_path;
    ScreenSettings screen_settings;
    BinariseOptions binarise;
    ReaderSettings reader;          // its lexicon is the session's
    int threads = 0;                // 0: one per core
    std::optional<double> pdf_dpi;  // none: a PDF page's scan resolution
};

}  // namespace match
