// The word table and ALTO from a page made by hand: a row per page, block,
// paragraph, line and word with the word's confidence; a word that ends its
// line in a hyphen is a String and a HYP; spaces between the strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/outputs/page_writer.h"
#include "page/outputs/word_rows.h"

namespace match {
namespace {

// Builds a word on rows 10 to 29 whose characters are 9 columns wide, one every 10 columns, so a
// one-column gap parts them: four characters from column 10 end at column 48, 39 columns in all.
ReadWord word(const std::string& text, int32_t left, float confidence) {
    ReadWord w;
    for (size_t i = 0; i < text.size(); ++i) {
        ReadChar c;
        c.ch = char32_t(text[i]);
        c.box = {10, left + int32_t(i) * 10, 29, left + int32_t(i) * 10 + 8};
        // Only the first character carries the given confidence. For "read" the mean would be
        // 0.975, so the 90 expected below shows that a word's confidence is not the average of its
        // characters'.
        c.confidence = i == 0 ? confidence : 1.0f;
        w.box = box_union(w.box, c.box);
        w.chars.push_back(c);
    }
    return w;
}

// One block of one line: "read con-" on a page of 200 x 50.
ReadPage hyphenated_page() {
    ReadLine line;
    line.words = {word("read", 10, 0.9f), word("con-", 60, 0.5f)};
    for (const ReadWord& w : line.words) line.box = box_union(line.box, w.box);
    // Row 27 lies above the boxes' last row, 29, so a BASELINE taken from the box bottom would not
    // match.
    line.metrics.base0 = 27.0;
    ReadPage page;
    page.rows = 50;
    page.cols = 200;
    page.blocks.push_back({line.box, {line}});
    return page;
}

TEST(WordFormats, TheWordTableHasARowPerLevelWithTheWordsConfidence) {
    const std::vector<WordRow> rows = word_rows(hyphenated_page(), 3);
    struct Expected {
        RowLevel level;
        int block, paragraph, line, word, confidence;
        std::string text;
    };
    // Numbers count from 1 within the parent, levels below the row's own stay 0, and -1 marks a
    // row without a confidence.
    const Expected expected[] = {
        {RowLevel::page, 0, 0, 0, 0, -1, ""},      {RowLevel::block, 1, 0, 0, 0, -1, ""},
        {RowLevel::paragraph, 1, 1, 0, 0, -1, ""}, {RowLevel::line, 1, 1, 1, 0, -1, ""},
        {RowLevel::word, 1, 1, 1, 1, 90, "read"},  {RowLevel::word, 1, 1, 1, 2, 50, "con-"}};
    // Must stop the test on a mismatch, since the loop indexes expected by the row's position.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(rows[i].level, e.level) << i;
        EXPECT_EQ(rows[i].page, 3);
        // Packs the four numbers into one decimal, which is unambiguous while each is below 10:
        // the second word gives 1112.
        EXPECT_EQ(rows[i].block * 1000 + rows[i].paragraph * 100 + rows[i].line * 10 + rows[i].word,
                  e.block * 1000 + e.paragraph * 100 + e.line * 10 + e.word)
            << i;
        EXPECT_EQ(rows[i].confidence, e.confidence) << i;
        EXPECT_EQ(rows[i].text, e.text) << i;
    }
    // Row 4 is "read": level 5, page 3, its four numbers, then left, top, width, height,
    // confidence and text.
    EXPECT_EQ(word_table_row(rows[4]), "5\t3\t1\t1\t1\t1\t10\t10\t39\t20\t90\tread\n");
}

TEST(WordFormats, AltoEndsALineWithAHyphenAndSpacesItsStrings) {
    const std::string alto = alto_writer()->page(hyphenated_page(), {"p.png", 0, 1});
    // Widths count both end columns. "read" ends at 48, so the space covers 49 to 59, 11 columns;
    // "con" covers 60 to 88, and its hyphen, split off, 90 to 98.
    const std::string expected[] = {
        "<TextLine ID=\"line_1_1\" HPOS=\"10\" VPOS=\"10\" WIDTH=\"89\" HEIGHT=\"20\" "
        "BASELINE=\"10,27 98,27\">",
        "<String ID=\"string_1_1_1\" CONTENT=\"read\" HPOS=\"10\" VPOS=\"10\" WIDTH=\"39\" "
        "HEIGHT=\"20\" WC=\"0.90\"/>",
        "<SP HPOS=\"49\" VPOS=\"10\" WIDTH=\"11\"/>",
        "<String ID=\"string_1_1_2\" CONTENT=\"con\" HPOS=\"60\" VPOS=\"10\" WIDTH=\"29\" "
        "HEIGHT=\"20\" WC=\"0.50\"/>",
        "<HYP CONTENT=\"-\" HPOS=\"90\" VPOS=\"10\" WIDTH=\"9\" HEIGHT=\"20\"/>",
        "</TextLine>"};
    size_t at = 0;
    for (const std::string& e : expected) {
        // Each search starts past the last match, so the elements must come in this order, though
        // other text may stand between them.
        const size_t found = alto.find(e, at);
        ASSERT_NE(found, std::string::npos) << e << "\nin\n" << alto;
        at = found + e.size();
    }
}

}  // namespace
}  // namespace match
