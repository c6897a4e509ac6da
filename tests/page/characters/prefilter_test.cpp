// The prefilter of the page set's first reading: which characters an
// unsure frame is fitted with, worked out by hand on a few shapes and
// probabilities, and what it does to the reading of small glyphs with the
// bundled sets (the character read survives it; turned off, the frame
// reads exactly as before; the same on any thread count).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "page/characters/char_prefilter.h"
#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/frame_glyphs.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

TemplateShape shape_of(std::vector<std::pair<double, double>> points) {
    return {1.0f, 1.0f, shape_map(points)};
}

TEST(Prefilter, EachTemplateCarriesItsCharactersNearestShape) {
    const std::vector<std::pair<double, double>> bar = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<std::pair<double, double>> ring = {{0, 1}, {1, 0}, {1, 2}, {2, 1}};
    FrameFacts frame;
    frame.map = shape_map(bar);
    const std::vector<TemplateShape> shapes = {shape_of(ring), shape_of(bar), shape_of(ring)};
    const std::vector<char32_t> chars = {U'l', U'l', U'o'};
    const std::vector<double> d = shape_distances(frame, shapes, chars);
    ASSERT_EQ(d.size(), 3u);
    const auto both_ways = [&](const TemplateShape& t) {
        return mean_distance(frame.map, t.map) + mean_distance(t.map, frame.map);
    };
    // l's second template is the frame's own shape: nearer than its first.
    EXPECT_LT(both_ways(shapes[1]), both_ways(shapes[0]));
    EXPECT_EQ(d[0], both_ways(shapes[1]));
    EXPECT_EQ(d[1], both_ways(shapes[1]));
    EXPECT_EQ(d[2], both_ways(shapes[2]));
}

TEST(Prefilter, ProbabilityAndShapeTradeAtTheirRate) {
    // Four characters, the last two with two templates each.
    const std::vector<char32_t> chars = {U'a', U'b', U'c', U'd', U'c', U'd'};
    FrameOutcome head;
    head.candidates = {1, 0, 2};  // b, a, c; d not listed
    head.probabilities = {0.6f, 0.3f, 0.1f};
    const double nat = 1.0 / kShapeNats.value;  // the distance worth one nat
    struct Case {
        std::vector<double> distance;  // per template
        size_t k;
        std::u32string expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 4, U"bacd"},  // by probability; d at the floor
        {{0, 0, 0, 0, 0, 0}, 2, U"ba"},
        // a is one nat closer than b: log 0.3 + 1 beats log 0.6.
        {{0, 1.0 * nat, 0, 0, 0, 0}, 2, U"ab"},
        // a only half a nat closer: b stays first.
        {{0, 0.5 * nat, 0, 0, 0, 0}, 2, U"ba"},
        // d, improbable, far closer than all the others: first.
        {{30 * nat, 30 * nat, 30 * nat, 0, 30 * nat, 0}, 1, U"d"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = likely_characters(head, c.distance, chars, c.k);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected);
    }
    // Equal scores: the character of the lower template first.
    FrameOutcome even;
    even.candidates = {3, 2, 1, 0};
    even.probabilities = {0.25f, 0.25f, 0.25f, 0.25f};
    const std::vector<char32_t> got = likely_characters(even, std::vector<double>(6), chars, 4);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), U"abcd");
}

using test::expect_same;
using test::glyph_frames;

class PrefilterReadingTest : public ::testing::Test {
  protected:
    PageTemplates whole = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates head = load_template_set("mixed", kData, "");
    // Never sure, never doubted: every frame goes through the prefilter.
    PageTemplates filtered =
        with_first(Prefilter{kPrefilterCharacters.value, kDoubtCharacters.value});
    PageTemplates unfiltered = with_first(Prefilter{});

    PageTemplates with_first(Prefilter p) {
        PageTemplates set = load_template_set(kDefaultTemplates, kData, "");
        add_first_reading(set, bundled_first_reading(kDefaultTemplates), kData, 1.0, 0.0,
                          kSureCharacters.value, p);
        set.first->sure = 2.0;
        return set;
    }
};

TEST_F(PrefilterReadingTest, AnUnsureFrameIsFittedWithItsLikeliestCharactersOnly) {
    const std::vector<Bitmap> fr = glyph_frames();
    const auto full = recognise_frames(fr, whole, kPageWeights, 1);
    const auto got = recognise_frames(fr, filtered, kPageWeights, 1);
    const size_t first = head.chars.size();
    for (size_t i = 0; i < fr.size(); ++i) {
        ASSERT_TRUE(full[i].fitted && got[i].fitted) << i;
        // Beyond the first reading's templates, those of a few characters
        // only, each fit the whole set's.
        std::vector<char32_t> fitted;
        for (size_t t = 0; t < whole.chars.size(); ++t) {
            const TemplateOutcome& o = got[i].outcome.templates[t];
            if (!o.accepted) continue;
            EXPECT_EQ(o.energy, full[i].outcome.templates[t].energy) << i << " " << t;
            if (t >= first &&
                std::find(fitted.begin(), fitted.end(), whole.chars[t]) == fitted.end())
                fitted.push_back(whole.chars[t]);
        }
        EXPECT_LE(fitted.size(), kPrefilterCharacters.value) << i;
        EXPECT_LT(got[i].fits, full[i].fits) << i;
        // The whole set's reading survives: its templates are among them.
        const char32_t best = whole.chars[size_t(full[i].order.at(0))];
        EXPECT_NE(std::find(fitted.begin(), fitted.end(), best), fitted.end()) << i;
        // The spared templates only stand in for the ranking: a candidate
        // is named by a fitted template wherever its character has one.
        for (const int16_t c : got[i].order) {
            bool any = false;
            for (size_t t = 0; t < whole.chars.size(); ++t)
                any = any || (whole.chars[t] == whole.chars[size_t(c)] &&
                              got[i].outcome.templates[t].accepted);
            EXPECT_EQ(got[i].outcome.templates[size_t(c)].accepted, any) << i << " " << c;
        }
    }
}

TEST_F(PrefilterReadingTest, ADoubtedFrameIsFittedWithMoreOfTheLikeliest) {
    const std::vector<Bitmap> fr = glyph_frames();
    const auto unsure = recognise_frames(fr, filtered, kPageWeights, 1);
    filtered.first->doubt = 1.5;  // every reading doubted
    const auto doubted = recognise_frames(fr, filtered, kPageWeights, 1);
    for (size_t i = 0; i < fr.size(); ++i) {
        std::vector<char32_t> before, after;
        for (size_t t = head.chars.size(); t < whole.chars.size(); ++t) {
            const auto add = [&](std::vector<char32_t>& to, const CharRecognition& r) {
                if (r.outcome.templates[t].accepted &&
                    std::find(to.begin(), to.end(), whole.chars[t]) == to.end())
                    to.push_back(whole.chars[t]);
            };
            add(before, unsure[i]);
            add(after, doubted[i]);
        }
        // The likeliest by the same measure: the first ones and more.
        for (const char32_t c : before)
            EXPECT_NE(std::find(after.begin(), after.end(), c), after.end()) << i;
        EXPECT_GT(after.size(), before.size()) << i;
        EXPECT_LE(after.size(), kDoubtCharacters.value) << i;
        EXPECT_GT(doubted[i].fits, unsure[i].fits) << i;
    }
}

TEST_F(PrefilterReadingTest, TurnedOffTheFrameReadsAsTheWholeSet) {
    const std::vector<Bitmap> fr = glyph_frames();
    const auto full = recognise_frames(fr, whole, kPageWeights, 1);
    const auto off = recognise_frames(fr, unfiltered, kPageWeights, 1);
    for (size_t i = 0; i < fr.size(); ++i) expect_same(off[i], full[i]);
}

TEST_F(PrefilterReadingTest, SameOnAnyThreadCount) {
    test::expect_same_on_any_thread_count(filtered);
}

}  // namespace
}  // namespace match
