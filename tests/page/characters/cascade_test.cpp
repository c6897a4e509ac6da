// The bundled page set's first reading: a frame its first 62 templates read
// surely is fitted only with its best characters' other templates, a frame
// they read unsurely with all of them, exactly as without the first reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/frame_glyphs.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

using test::expect_same;
using test::glyph_frames;

class FirstReadingTest : public ::testing::Test {
  protected:
    PageTemplates whole = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates cascaded = load_template_set(kDefaultTemplates, kData, "");
    PageTemplates head = load_template_set("mixed", kData, "");
    void SetUp() override {
        add_first_reading(cascaded, bundled_first_reading(kDefaultTemplates), kData, 0.5, 0.5,
                          kSureCharacters.value);
    }
};

CharRecognition read_one(const Bitmap& frame, const PageTemplates& set) {
    return recognise_frames(std::span(&frame, 1), set, kPageWeights, 1)[0];
}

TEST_F(FirstReadingTest, SureFramesSpareFitsUnsureOnesReadAsTheWholeSet) {
    const std::vector<Bitmap> fr = glyph_frames();
    const auto full = recognise_frames(fr, whole, kPageWeights, 1);
    const auto first = recognise_frames(fr, head, kPageWeights, 1);
    for (size_t i = 0; i < fr.size(); ++i) {
        ASSERT_TRUE(first[i].fitted) << i;
        // Always sure: the 62 and the best characters' other templates.
        cascaded.first->sure = cascaded.first->doubt = 0.0;
        const CharRecognition sure = read_one(fr[i], cascaded);
        std::vector<char32_t> best;
        for (size_t k = 0; k < kSureCharacters.value; ++k)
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
    test::expect_same_on_any_thread_count(cascaded);
}

TEST_F(FirstReadingTest, RefusesASetItDoesNotBegin) {
    EXPECT_THROW(add_first_reading(head, "dejavu-serif", kData, 0.5, 0.5, kSureCharacters.value),
                 std::runtime_error);
    EXPECT_THROW(add_first_reading(whole, "mixed", kData, 1.5, 0.5, kSureCharacters.value),
                 std::runtime_error);
    EXPECT_EQ(bundled_first_reading("mixed"), "");
}

}  // namespace
}  // namespace match
