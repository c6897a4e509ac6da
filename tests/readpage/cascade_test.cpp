// The bundled page set's first reading: a frame its first 62 templates read
// surely is fitted only with its best characters' other templates, a frame
// they read unsurely with all of them, exactly as without the first reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "char_framing.h"
#include "page_ranking.h"
#include "page_recognition.h"
#include "template_choice.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

// A glyph drawn at the frame's cap height: a bar (l), a ring (o) or a
// bar with a bowl at its foot (b).
Bitmap glyph(char shape) {
    Bitmap g(43, 30);
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.cols; ++c) {
            const double dr = r - 30.0, dc = c - 15.0, d = std::sqrt(dr * dr + dc * dc);
            const bool bar = c<5, ring = d> 8.0 && d < 13.0 && r > 16;
            const bool ink = shape == 'l' ? bar : shape == 'o' ? ring : (bar || ring);
            g.ink[size_t(r) * size_t(g.cols) + size_t(c)] = ink ? 1 : 0;
        }
    }
    return g;
}

std::vector<Bitmap> frames() {
    std::vector<Bitmap> out;
    for (char s : {'l', 'o', 'b'}) out.push_back(frame_for(glyph(s), 43.0));
    return out;
}

void expect_same(const Recognised& a, const Recognised& b) {
    EXPECT_EQ(a.fits, b.fits);
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.outcome.probabilities, b.outcome.probabilities);
    ASSERT_EQ(a.outcome.templates.size(), b.outcome.templates.size());
    for (size_t t = 0; t < a.outcome.templates.size(); ++t) {
        EXPECT_EQ(a.outcome.templates[t].accepted, b.outcome.templates[t].accepted) << t;
        EXPECT_EQ(a.outcome.templates[t].energy, b.outcome.templates[t].energy) << t;
    }
}

class FirstReadingTest : public ::testing::Test {
  protected:
    PageTemplates whole = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates cascaded = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates head = load_template_set("mixed", kData, "");
    void SetUp() override {
        add_first_reading(cascaded, bundled_first_reading(kDefaultTemplates), kData, 0.5, 0.5,
                          kSureCharacters);
    }
};

Recognised read_one(const Bitmap& frame, const PageTemplates& set) {
    return recognise_frames(std::span(&frame, 1), set, kPageWeights, 1)[0];
}

TEST_F(FirstReadingTest, SureFramesSpareFitsUnsureOnesReadAsTheWholeSet) {
    const std::vector<Bitmap> fr = frames();
    const auto full = recognise_frames(fr, whole, kPageWeights, 1);
    const auto first = recognise_frames(fr, head, kPageWeights, 1);
    for (size_t i = 0; i < fr.size(); ++i) {
        ASSERT_TRUE(first[i].fitted) << i;
        // Always sure: the 62 and the best characters' other templates.
        cascaded.first->sure = cascaded.first->doubt = 0.0;
        const Recognised sure = read_one(fr[i], cascaded);
        std::vector<char32_t> best;
        for (size_t k = 0; k < kSureCharacters; ++k)
            best.push_back(head.chars[size_t(first[i].outcome.candidates.at(k))]);
        int expected = 0;
        for (size_t t = 0; t < whole.chars.size(); ++t) {
            const bool passes = full[i].outcome.templates[t].accepted;
            const bool kept = t < head.chars.size() ||
                              std::find(best.begin(), best.end(), whole.chars[t]) != best.end();
            expected += passes && kept ? 1 : 0;
            EXPECT_EQ(sure.outcome.templates[t].accepted, passes && kept) << i << " " << t;
            if (passes && kept) {
                EXPECT_EQ(sure.outcome.templates[t].energy, full[i].outcome.templates[t].energy);
            }
        }
        EXPECT_EQ(sure.fits, expected) << i;
        EXPECT_LT(sure.fits, full[i].fits) << i;
        // Both bars at the lower of the first reading's and the spared
        // reading's probabilities: sure at both, so nothing more is fitted.
        const float bar =
            std::min(first[i].outcome.probabilities.at(0), sure.outcome.probabilities.at(0));
        cascaded.first->sure = cascaded.first->doubt = bar;
        expect_same(read_one(fr[i], cascaded), sure);
        // Just above it, one of them doubts: every template, as the whole set
        // reads it.
        if (bar < 1.0f) {
            cascaded.first->sure = cascaded.first->doubt = std::nextafter(double(bar), 2.0);
            expect_same(read_one(fr[i], cascaded), full[i]);
        }
    }
}

TEST_F(FirstReadingTest, SameOnAnyThreadCount) {
    std::vector<Bitmap> fr;
    for (int k = 0; k < 4; ++k)
        for (const Bitmap& f : frames()) fr.push_back(f);
    const auto one = recognise_frames(fr, cascaded, kPageWeights, 1);
    const auto four = recognise_frames(fr, cascaded, kPageWeights, 4);
    for (size_t i = 0; i < fr.size(); ++i) expect_same(one[i], four[i]);
}

TEST_F(FirstReadingTest, RefusesASetItDoesNotBegin) {
    EXPECT_THROW(add_first_reading(head, "dejavu-serif", kData, 0.5, 0.5, kSureCharacters),
                 std::runtime_error);
    EXPECT_THROW(add_first_reading(whole, "mixed", kData, 1.5, 0.5, kSureCharacters),
                 std::runtime_error);
    EXPECT_EQ(bundled_first_reading("mixed"), "");
}

}  // namespace
}  // namespace match
