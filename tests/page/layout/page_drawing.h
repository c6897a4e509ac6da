// Synthetic pages for the layout tests: "letters" as filled boxes (short
// ones the x-height, tall ones the cap height), words of them, lines of
// words and columns of lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "image/raster.h"

namespace match::test {

// A "letter": short ones 20 rows high (x-height), tall ones 30 (cap
// height), each 12 wide, on a baseline at row base.
inline void letter(Bitmap& b, int32_t base, int32_t left, bool tall) {
    const int32_t rows = tall ? 30 : 20;
    fill(b, base - rows, left, rows, 12);
}

// A line of words: each word a string of 's' (short) and 't' (tall).
inline void line_of(Bitmap& b, int32_t base, const std::vector<std::string>& words,
                    int32_t left = 10) {
    for (const std::string& w : words) {
        for (char c : w) {
            letter(b, base, left, c == 't');
            left += 15;  // 3 columns between letters
        }
        left += 12;  // a word space: 15 columns
    }
}

// Lines of five words of five letters from column left, every 40 rows from
// base: a column of text (each line 423 columns wide).
inline void column_of(Bitmap& b, int32_t base, int32_t lines, int32_t left) {
    for (int32_t i = 0; i < lines; ++i)
        line_of(b, base + 40 * i, {"tssts", "sstst", "tssst", "ststs", "sttss"}, left);
}

}  // namespace match::test
