// A character's reading from its ranked templates and its place on the
// line: the best-ranked template whose character fits where the character
// sits (short or tall, on or below the baseline) wins, its probability
// (with a learned ranking) weighed by whether the glyph encloses paper as
// the character does; a character that no template could be fitted to, or
// whose best fit is far off, is U+FFFD.
#pragma once

#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/layout/char_geometry.h"
#include "page/model/page_result.h"

namespace match {

// Candidates further down than this are not taken for their place alone.
inline constexpr size_t kPlaceDepth = 6;
// A best fit whose mean global energy exceeds this fits nothing: well read
// characters stay below 0.02, touching pairs near 0.03.
inline constexpr float kNoFit = 0.08f;
// With a learned ranking, a character is taken as this many nats less likely
// where the glyph has a counter and the character none (a counter is
// seldom made by accident), or the glyph none where the character has one
// (small counters fill in at low resolution or under blur); on the tuning
// pages e.g. h read as b, c as e and 5 as 6 where the fits were close.
inline constexpr double kCounterSeenNats = 3.0;
inline constexpr double kCounterMissingNats = 1.0;
// A digit's counter (0, 6, 8, 9) is as tall as the digit and seldom fills
// in, and no word list corrects a number: a glyph without one is taken as
// this many nats less likely to be such a digit (5 read as 6).
inline constexpr double kDigitCounterMissingNats = 2.0;
// The winner's margin (in weighted places) at which confidence is one half.
inline constexpr double kConfidentMargin = 12.0;

ReadChar choose_char(const CharRecognition& r, const CharPlace& place, const PageTemplates& set);

}  // namespace match
