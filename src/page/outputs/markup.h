// The pieces of text the outputs are written with: a box as x0 y0 x1 y1
// (the right and bottom edges just outside the ink, as hOCR has it), text
// escaped for XML and HTML, a number with a fixed count of digits, a
// word's text and a character's next candidates in UTF-8, and a word's
// confidence: its least sure character's, as a whole percentage.
#pragma once

#include <string>

#include "image/raster.h"
#include "page/model/page_result.h"

namespace match {

std::string bbox(const Box& b);
std::string xml_escaped(const std::string& text);
std::string fixed(double v, int digits);
std::string word_text(const ReadWord& w);
std::string alternatives_text(const ReadChar& c);
int word_confidence(const ReadWord& w);

}  // namespace match
