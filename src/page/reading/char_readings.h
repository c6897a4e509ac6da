// Each character's reading chosen from its record: a mark as told, the
// others by their ranked templates and their place on the line
// (page/characters/char_choice.h), an undotted stem under its neighbour's
// stray dot offered i; and the characters gathered into the words the
// line's gaps make. The records' frames and ink go with the readings, for
// the passes over words.
#pragma once

#include "page/characters/char_record.h"
#include "page/model/page_result.h"
#include "page/reading/pass_context.h"

namespace match {

ReadPage choose_readings(const PageRecord& page, const PassContext& ctx);

// The reading of one framed character of a line (left: the character before
// it on the line, or none).
ReadChar read_framed(const CharRecognition& fits, const PageChar& ink, const PageChar* left,
                     const LineMetrics& m, const PagePieces& pieces,
                     const PageTemplates& templates);

// A piece of a cut, as read: by its ranked templates and its place alone.
ReadChar read_piece(const PageChar& ink, const CharRecognition& fits, const LineMetrics& m,
                    const PagePieces& pieces, const PageTemplates& templates);

}  // namespace match
