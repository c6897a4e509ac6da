// How well a page read, from its text: the share of its characters in
// listed words of three letters or more.
#include "page/words/reading_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace match {
namespace {

// A page of one line, its words parted by spaces (U+FFFD written as ?).
ReadPage page_of(const std::string& text) {
    ReadLine line;
    ReadWord word;
    const auto flush = [&] {
        if (!word.chars.empty()) line.words.push_back(word);
        word = {};
    };
    for (const char c : text) {
        if (c == ' ') {
            flush();
            continue;
        }
        ReadChar rc;
        rc.ch = c == '?' ? kUnknownChar : static_cast<char32_t>(c);
        word.chars.push_back(rc);
    }
    flush();
    ReadPage page;
    page.blocks.push_back({{}, {line}});
    return page;
}

TEST(ReadingQuality, TheShareOfCharactersInListedWordsOfThreeLettersOrMore) {
    const Lexicon lexicon({"the", "winter", "mill", "an"}, {"qom"});
    struct Case {
        const char* text;
        double share;
    };
    const Case cases[] = {
        {"the winter", 1.0},
        {"The mill.", 1.0},  // a capital and the marks around a word count with it
        {"(winter),", 1.0},
        {"an mill", 4.0 / 6.0},  // two letters are no evidence
        {"the w1nter", 3.0 / 9.0},
        {"the win?er", 3.0 / 9.0},  // an unknown character spoils its word
        {"Qom qom", 3.0 / 6.0},     // a name only with its capital
        {"rn rrr ttrarr", 0.0},
        {"", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(listed_share(page_of(c.text), lexicon), c.share) << c.text;
}

TEST(ReadingQuality, TheScoreAddsTheMeanConfidenceToTheShare) {
    const Lexicon lexicon({"the", "winter"});
    struct Case {
        const char* text;
        float confidence;  // every character's
        double score;
    };
    const Case cases[] = {
        {"the winter", 1.0f, 2.0},
        {"the winter", 0.5f, 1.5},
        {"rn rrr", 0.25f, 0.25},
        {"", 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        ReadPage page = page_of(c.text);
        for (ReadWord& w : page.blocks[0].lines[0].words)
            for (ReadChar& ch : w.chars) ch.confidence = c.confidence;
        EXPECT_DOUBLE_EQ(reading_score(page, lexicon), c.score) << c.text;
    }
}

}  // namespace
}  // namespace match
