// What a page's records keep of each frame's recognition once the passes
// have it: the ranking, the candidates and their probabilities, and the
// best template's energy, but no longer every template's outcome (the bulk
// of a record, 44 bytes a template), so that a page's peak memory grows by
// a few kilobytes a character; the readings are those of the whole outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/characters/char_choice.h"
#include "page/characters/char_splitting.h"
#include "page/frame_glyphs.h"
#include "page/reading/pass_context.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

TEST(PageRecords, ThePassesRecognitionsKeepTheBestEnergyAndNoTemplateOutcomes) {
    const PageTemplates set = load_template_set(kDefaultTemplates, kData, "");
    const std::vector<Bitmap> frames = test::glyph_frames();
    std::vector<const Bitmap*> each;
    for (const Bitmap& f : frames) each.push_back(&f);
    WorkerPool pool(2);
    const ReaderSettings settings;
    const PassContext ctx{set, settings, pool};
    const std::vector<CharRecognition> kept = recognise(ctx, each);
    const std::vector<CharRecognition> whole = recognise_frames(frames, set, kPageWeights, 1);
    ASSERT_EQ(kept.size(), whole.size());
    const CharPlace place{};
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(kept[i].outcome.templates.empty()) << i;
        EXPECT_EQ(whole[i].outcome.templates.size(), set.chars.size()) << i;
        EXPECT_EQ(kept[i].order, whole[i].order) << i;
        EXPECT_EQ(kept[i].outcome.candidates, whole[i].outcome.candidates) << i;
        EXPECT_EQ(kept[i].outcome.probabilities, whole[i].outcome.probabilities) << i;
        EXPECT_EQ(best_fit_energy(kept[i]), best_fit_energy(whole[i])) << i;
        EXPECT_EQ(fit_energy(kept[i]), fit_energy(whole[i])) << i;
        const ReadChar a = choose_char(kept[i], place, set), b = choose_char(whole[i], place, set);
        EXPECT_EQ(a.ch, b.ch) << i;
        EXPECT_EQ(a.confidence, b.confidence) << i;
        EXPECT_EQ(a.alternatives, b.alternatives) << i;
    }
}

}  // namespace
}  // namespace match
