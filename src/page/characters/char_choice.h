// A character's reading from its ranked templates and its place on the
// line: the best-ranked template whose character fits where the character
// sits (short or tall, on or below the baseline) wins, its probability
// (with a learned ranking) weighed by whether the glyph encloses paper as
// the character does; a character that no template could be fitted to, or
// whose best fit is far off (kNoFit, characters_params.h), is U+FFFD, unless
// the glyph screen reads it as one character surely (kScreenTrusted).
#pragma once

#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/layout/char_geometry.h"
#include "page/model/page_result.h"

namespace match {

ReadChar choose_char(const CharRecognition& r, const CharPlace& place, const PageTemplates& set);

}  // namespace match
