// How the reader uses the glyph screen: a sure screen has only its best
// characters' templates fitted, an unsure one its likeliest until they hold
// most of its probability, a doubting one leaves the choice to the first
// reading; the ranking's probabilities are weighed by the screen's and sum
// to one again; and a page set read with the screen reads alike on any
// number of threads, with far fewer fits than without it.
#include "page/characters/screen_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/char_names.h"
#include "page/characters/char_choice.h"
#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/frame_glyphs.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";
const std::string kScreen = kData + "/glyph.screen";

std::vector<char32_t> chars62() {
    return decode_utf8(kDefaultChars);
}

// Probabilities of the screen's 63 classes: p to character a, q to b, the
// rest spread evenly over the others (not one character among them).
std::vector<float> screened(const ScreenUse& use, char32_t a, float p, char32_t b, float q) {
    const size_t n = use.net.classes();
    std::vector<float> out(n, (1.0f - p - q) / float(n - 2));
    const auto chars = chars62();
    for (size_t t = 0; t < chars.size(); ++t) {
        if (chars[t] == a) out[size_t(use.class_of[t])] = p;
        if (chars[t] == b) out[size_t(use.class_of[t])] = q;
    }
    return out;
}

TEST(ScreenReading, ASureScreenFitsItsBestCharactersOnly) {
    const auto chars = chars62();
    const ScreenUse use = screen_use(kScreen, chars, ScreenSettings{});
    const auto got = screened_characters(use, screened(use, U'e', 0.95f, U'c', 0.03f), chars);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<char32_t>{U'e', U'c'}));
}

TEST(ScreenReading, AnUnsureScreenFitsItsLikeliestUntilTheyHoldMostOfIt) {
    const auto chars = chars62();
    ScreenSettings s;
    s.mass = 0.7;
    const ScreenUse use = screen_use(kScreen, chars, s);
    const auto got = screened_characters(use, screened(use, U'l', 0.5f, U'I', 0.3f), chars);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<char32_t>{U'l', U'I'}));
    s.mass = 0.999;
    s.most = 5;
    const ScreenUse wide = screen_use(kScreen, chars, s);
    const auto more = screened_characters(wide, screened(wide, U'l', 0.5f, U'I', 0.3f), chars);
    ASSERT_TRUE(more.has_value());
    EXPECT_EQ(more->size(), 5u);
    EXPECT_EQ(more->front(), U'l');
}

TEST(ScreenReading, ADoubtingScreenLeavesTheFitsToTheFirstReading) {
    const auto chars = chars62();
    const ScreenUse use = screen_use(kScreen, chars, ScreenSettings{});
    EXPECT_FALSE(screened_characters(use, screened(use, U'a', 0.2f, U'o', 0.1f), chars));
}

TEST(ScreenReading, TheRankingIsWeighedByTheScreenAndSumsToOne) {
    const auto chars = chars62();
    const ScreenUse use = screen_use(kScreen, chars, ScreenSettings{});
    // The ranking prefers c (template 38) to e (template 40); the screen e.
    FrameOutcome out;
    out.candidates = {38, 40, 14};
    out.probabilities = {0.6f, 0.3f, 0.1f};
    weigh_by_screen(use, screened(use, U'e', 0.9f, U'c', 0.05f), out);
    ASSERT_EQ(out.candidates.size(), 3u);
    EXPECT_EQ(chars[size_t(out.candidates[0])], U'e');
    double total = 0.0;
    for (float p : out.probabilities) total += p;
    EXPECT_NEAR(total, 1.0, 1e-6);
    EXPECT_GT(out.probabilities[0], 0.8f);
    ScreenSettings off;
    off.weight = 0.0;
    const ScreenUse none = screen_use(kScreen, chars, off);
    FrameOutcome same;
    same.candidates = {38, 40, 14};
    same.probabilities = {0.6f, 0.3f, 0.1f};
    weigh_by_screen(none, screened(none, U'e', 0.9f, U'c', 0.05f), same);
    EXPECT_EQ(same.candidates, (std::vector<int16_t>{38, 40, 14}));
}

TEST(ScreenReading, SettingsOutOfRangeAreRefused) {
    const auto chars = chars62();
    ScreenSettings s;
    s.sure = 1.5;
    EXPECT_THROW(screen_use(kScreen, chars, s), std::runtime_error);
    s = {};
    s.most = 0;
    EXPECT_THROW(screen_use(kScreen, chars, s), std::runtime_error);
}

class ScreenedSetTest : public ::testing::Test {
  protected:
    PageTemplates whole = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates screened_set = load_template_set(kDefaultTemplates, kData, "");
    void SetUp() override {
        for (PageTemplates* s : {&whole, &screened_set})
            add_first_reading(*s, bundled_first_reading(kDefaultTemplates), kData,
                              kSureReading.value, kDoubtedReading.value, kSureCharacters.value,
                              {kPrefilterCharacters.value, kDoubtCharacters.value});
        add_glyph_screen(screened_set, "", kData);
    }
};

TEST_F(ScreenedSetTest, ReadsAlikeOnAnyThreadCount) {
    test::expect_same_on_any_thread_count(screened_set);
}

TEST_F(ScreenedSetTest, KeepsTheScreensProbabilitiesAndFitsFewerTemplates) {
    const std::vector<Bitmap> fr = test::glyph_frames();
    const auto with = recognise_frames(fr, screened_set, kPageWeights, 1);
    const auto without = recognise_frames(fr, whole, kPageWeights, 1);
    int fits_with = 0, fits_without = 0;
    for (size_t i = 0; i < fr.size(); ++i) {
        EXPECT_EQ(with[i].screen.size(), 63u);
        EXPECT_TRUE(without[i].screen.empty());
        EXPECT_GE(not_one_character(*screened_set.screen, with[i].screen), 0.0f);
        fits_with += with[i].fits;
        fits_without += without[i].fits;
    }
    EXPECT_LT(fits_with, fits_without);
}

// A frame every template fits poorly (thick or noisy strokes): read as the
// screen's character where the screen is sure of it, also once the frame's
// template outcomes are let go; else as no character.
TEST_F(ScreenedSetTest, ASureScreenReadsAFrameNoTemplateFits) {
    const ScreenUse& use = *screened_set.screen;
    const auto e_at = size_t(std::find(screened_set.chars.begin(), screened_set.chars.end(), U'e') -
                             screened_set.chars.begin());
    ASSERT_LT(e_at, screened_set.chars.size());
    const auto e_class = size_t(use.class_of[e_at]);
    struct Case {
        float screen_e;  // the screen's probability of e
        float energy;    // the best template's mean global energy
        bool released;   // template outcomes let go
        char32_t expected;
    };
    const float poor = 2.0f * kNoFit.value, good = 0.5f * kNoFit.value;
    const Case cases[] = {
        {0.95f, poor, false, U'e'},        {0.95f, poor, true, U'e'},
        {0.5f, poor, false, kUnknownChar}, {0.5f, poor, true, kUnknownChar},
        {0.5f, good, true, U'e'},
    };
    for (const Case& c : cases) {
        CharRecognition r;
        r.fitted = true;
        r.order = {int16_t(e_at)};
        r.screen.assign(use.net.classes(), (1.0f - c.screen_e) / float(use.net.classes() - 1));
        r.screen[e_class] = c.screen_e;
        r.outcome.templates.resize(screened_set.chars.size());
        r.outcome.templates[e_at].energy[0] = c.energy;
        if (c.released) release_templates(r);
        ASSERT_EQ(r.outcome.templates.empty(), c.released);
        const CharPlace place{};
        EXPECT_EQ(choose_char(r, place, screened_set).ch, c.expected)
            << c.screen_e << " " << c.energy << " " << c.released;
    }
}

TEST_F(ScreenedSetTest, ASetWithoutALearnedRankingIsRefused) {
    PageTemplates plain = load_template_set("mixed", kData, "none");
    EXPECT_THROW(add_glyph_screen(plain, "", kData), std::runtime_error);
}

}  // namespace
}  // namespace match
