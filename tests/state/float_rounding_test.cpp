// The starting weights must be formed from the centre as stored (a float),
// never from the unrounded quotient: using the double moves this weight by
// two units in the last place. g++ 12's SLP vectoriser does exactly that at
// -O2 on such loops, which is why every target builds without it.
#include <gtest/gtest.h>

#include "input/template_loading.h"
#include "state/variant.h"

namespace match {
namespace {

TEST(FloatRounding, StartingWeightUsesTheStoredFloatCentre) {
    // 25 points whose rows sum to 3283 (centre 131.32, stored as a float),
    // one of them at row 23; the columns give the template a char_dim of 197.
    TemplateRecord rec;
    rec.count = 25;
    int sum = 0;
    for (int i = 0; i < 24; ++i) {
        const int16_t x = static_cast<int16_t>(i < 23 ? 136 : 3283 - 23 - 136 * 23);
        rec.points.emplace_back(x, static_cast<int16_t>(i * 8));
        sum += x;
    }
    rec.points.emplace_back(23, 196);
    ASSERT_EQ(sum + 23, 3283);

    TemplateFit t;
    bool accepted = false;
    ASSERT_FALSE(load_template<SingleScale>(rec, 0, 10, 4, t, accepted));
    ASSERT_TRUE(accepted);
    ASSERT_EQ(t.char_dim, 197);
    EXPECT_EQ(t.char_center_x, 131.32f);
    EXPECT_EQ(t.char_support[24].weight[0], -0x1.1985a6p-1f);
}

}  // namespace
}  // namespace match
