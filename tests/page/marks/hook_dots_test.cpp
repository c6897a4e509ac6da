// An i whose dot ran into the hook of the f before it: the stem, read
// without its dot, is offered i for the word list to take. Synthetic block
// letters on a baseline at row 40 (x-height 20, cap height 30).
#include "page/marks/hook_dots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "page/layout/page_layout.h"
#include "page/marks/marks_params.h"

namespace match {
namespace {

using test::fill;

constexpr int32_t kBase = 40;

LineMetrics line() {
    LineMetrics m;
    m.base0 = kBase;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    return m;
}

// The character of the pieces whose boxes start in columns [from, to].
PageChar char_in(const PagePieces& pieces, int32_t from, int32_t to) {
    PageChar ch;
    for (const int32_t id : pieces.kept) {
        const Box& b = pieces.map.components[size_t(id)].box;
        if (b.left < from || b.left > to) continue;
        ch.pieces.push_back(id);
        ch.box = box_union(ch.box, b);
    }
    return ch;
}

TEST(HookDots, InkOfTheNeighbourOverAStemMayBeItsDot) {
    struct Case {
        const char* what;
        int32_t hook_to;    // the last column of the f's hook
        int32_t blob_rows;  // rows of the blob at its end, from the cap height
        int32_t stem_top;   // rows of the stem above the baseline
        bool expected;
    };
    const Case cases[] = {
        {"a dot on the hook over a short stem", 27, 5, 20, true},
        {"the hook stops short of the stem", 18, 5, 20, false},
        {"a blob larger than a dot", 27, 12, 16, false},
        {"a tall stem (l) has no dot to lose", 27, 3, 26, false},
    };
    for (const Case& c : cases) {
        Bitmap page(50, 40);
        fill(page, kBase - 30, 5, 30, 4);                       // the f's stem
        fill(page, kBase - 30, 5, 3, c.hook_to - 4);            // its hook, rightwards
        fill(page, kBase - 30, c.hook_to - 4, c.blob_rows, 5);  // a dot at its end
        fill(page, kBase - c.stem_top, 23, c.stem_top, 4);      // the next letter's stem
        const PagePieces pieces = text_pieces(page);
        const PageChar f = char_in(pieces, 0, 10);
        const PageChar stem = char_in(pieces, 20, 30);
        ASSERT_FALSE(stem.box.empty()) << c.what;
        EXPECT_EQ(dot_in_neighbour(pieces, f, stem, line()), c.expected) << c.what;
    }
}

TEST(HookDots, IIsOfferedFirstAtItsPrice) {
    ReadChar c;
    c.ch = U'r';
    c.confidence = 0.8f;
    c.alternatives = {U'n', U'c', U't', U'v'};
    c.alternative_confidence = {0.1f, 0.05f, 0.03f, 0.01f};
    offer_dotted_i(c);
    ASSERT_EQ(c.alternatives.size(), 4U);
    EXPECT_EQ(c.alternatives.front(), U'i');
    EXPECT_EQ(c.alternatives.back(), U't');
    ASSERT_EQ(c.alternative_confidence.size(), 4U);
    EXPECT_NEAR(std::log(0.8 / c.alternative_confidence.front()), kHookDotNats.value, 1e-5);
    // Offered once: a second offer changes nothing.
    const ReadChar again = c;
    offer_dotted_i(c);
    EXPECT_EQ(c.alternatives, again.alternatives);
    // Without the ranking's probabilities it is simply the first place down.
    ReadChar plain;
    plain.ch = U'r';
    plain.alternatives = {U'n'};
    offer_dotted_i(plain);
    EXPECT_EQ(plain.alternatives, (std::vector<char32_t>{U'i', U'n'}));
    EXPECT_TRUE(plain.alternative_confidence.empty());
}

}  // namespace
}  // namespace match
