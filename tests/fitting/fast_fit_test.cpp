/*
 * Trains one template with the reference fit and with the fast fit and demands the same weight
 * bits and the same generator state. Further tests take single steps on weights set by hand, where
 * list_candidates has to run before fast_winner, whose result then steers fast_update. The
 * reference works on points while the fast side works on distinct grid positions, so results are
 * matched through the positions of the index. The shuffles are compared on their own at the end.
 */
#include "fitting/fast_fit.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/random_templates.h"
#include "fitting/template_index.h"
#include "state/variant.h"

namespace match {
namespace {

using testing::Random;

// The seed fixes the random template and frame and also starts both generators of the fit, so a
// case can be repeated exactly.
struct FitCase {
    uint32_t seed;
    int points, samples, step;
    int16_t search_factor;
};

// Fits one random template both ways; true when it was accepted.
template <class Variant>
bool fit_both_ways(const FitCase& k, std::string& differences) {
    Random r(k.seed);
    const TemplateRecord rec = testing::random_record(r, k.points, k.step);
    const FrameSamples f = testing::random_samples(r, k.samples);
    auto reference = std::make_unique<FitWorkspace>();
    // Nothing is compared for a refused template and differences stays empty, so only the return
    // value tells this apart from a match.
    if (!testing::load<Variant>(f, rec, k.search_factor, reference->fit)) return false;
    auto fast = std::make_unique<FitWorkspace>();
    // Copied after loading and before training, so both fits start from the same weights.
    fast->fit = reference->fit;
    const TemplateIndex ix = build_template_index(rec);

    // Each fit advances its own generator; a shared one would hand the second fit different draws.
    Lcg rng_reference{k.seed}, rng_fast{k.seed};
    train_vector<Variant>(f, reference->fit, sequence_for(f, *reference), rng_reference);
    fast_train_vector<Variant>(f, fast->fit, ix, sequence_for(f, *fast), rng_fast, fast->fast);

    // Equal weights aren't enough: a fast fit that took more or fewer draws would change whatever
    // uses the generator next.
    if (rng_reference.state != rng_fast.state) differences += "generator state; ";
    for (int p = 0; p < k.points; ++p) {
        for (int a = 0; a < 2; ++a) {
            if (!testing::same_bits(reference->fit.char_support[p].weight[a],
                                    fast->fit.char_support[p].weight[a])) {
                differences += "weight " + std::to_string(p) + "[" + std::to_string(a) + "]; ";
            }
        }
    }
    // True says that the template was loaded and trained, not that the two fits agreed.
    return true;
}

TEST(FastFit, GivesTheReferenceWeightsAndDraws) {
    // The cases reach the ends of the ranges: 300 points, a single sample, and 32767, the largest
    // int16_t, as search factor.
    const FitCase cases[] = {
        {1, 40, 20, 12, 4}, {2, 60, 25, 6, 4},    {3, 150, 61, 12, 4}, {4, 300, 120, 12, 6},
        {5, 30, 30, 20, 1}, {6, 45, 16, 3, 2},    {7, 12, 6, 12, 8},   {8, 90, 45, 12, 500},
        {9, 3, 1, 12, 4},   {10, 300, 100, 1, 4}, {11, 80, 27, 30, 3}, {12, 8, 4, 12, 32767},
    };
    for (const FitCase& k : cases) {
        std::string sq, ax;
        const bool sq_fitted = fit_both_ways<SingleScale>(k, sq);
        const bool ax_fitted = fit_both_ways<PerAxis>(k, ax);
        // A case refused by both variants would leave both strings empty and pass without testing
        // anything.
        EXPECT_TRUE(sq_fitted || ax_fitted) << "seed " << k.seed << " fits in neither variant";
        EXPECT_EQ(sq, "") << "single scale, seed " << k.seed;
        EXPECT_EQ(ax, "") << "per axis, seed " << k.seed;
    }
}

TEST(FastFit, ManySmallFitsGiveTheReferenceWeights) {
    for (uint32_t seed = 100; seed < 160; ++seed) {
        Random r(seed);
        const int points = r.between(1, 70);
        // Braces evaluate from left to right, so these draws have a fixed order and a seed gives
        // the same case each time. With 2 points and divisor 3 the sample count would be 0, hence
        // the lower limit of 1.
        const FitCase k{seed, points, std::max(1, points / r.between(1, 3)), r.between(1, 25),
                        static_cast<int16_t>(r.between(1, 9))};
        std::string sq, ax;
        // A refused template is acceptable here and leaves its string empty, so the return value
        // isn't checked.
        fit_both_ways<SingleScale>(k, sq);
        fit_both_ways<PerAxis>(k, ax);
        EXPECT_EQ(sq, "") << "single scale, seed " << seed;
        EXPECT_EQ(ax, "") << "per axis, seed " << seed;
    }
}

// A template of given points whose weights are set by hand, its box and a
// window wide enough for every point.
struct HandTemplate {
    TemplateRecord rec;
    TemplateFit t;
    TemplateIndex ix;
    std::unique_ptr<FastFitArrays> a = std::make_unique<FastFitArrays>();

    // Points on one grid position must be given equal weights, because the fast arrays hold a
    // single pair for each position.
    HandTemplate(std::vector<std::pair<int16_t, int16_t>> points,
                 std::vector<std::pair<float, float>> weights) {
        rec.count = static_cast<int16_t>(points.size());
        rec.points = points;
        read_template_points(rec, 0, t);
        t.char_width = t.char_height = t.char_dim = 100;
        t.search_width = t.search_height = 1000;
        for (size_t i = 0; i < weights.size(); ++i) {
            t.char_support[i].weight[0] = weights[i].first;
            t.char_support[i].weight[1] = weights[i].second;
        }
        ix = build_template_index(rec);
        // Comes last because it needs both the weights set above and the finished index.
        start_weights(t, ix, *a);
    }
};

// In the fourth case the outer points lie at 0.81 + 0.81 = 1.62, so the tie at 0.25 is between the
// second and third points and (10, 0) must win, although it isn't first in the list.
TEST(FastFit, WinnerIsTheFirstOfEqualDistances) {
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> points;
        std::vector<std::pair<float, float>> weights;
    };
    // Sample (0, 0); weights (0.5, 0) and (0, 0.5) are equally far.
    const Case cases[] = {
        {{{10, 0}, {0, 10}}, {{0.5f, 0.0f}, {0.0f, 0.5f}}},
        {{{0, 10}, {10, 0}}, {{0.5f, 0.0f}, {0.0f, 0.5f}}},
        {{{0, 10}, {10, 0}, {0, 10}}, {{0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}}},
        {{{5, 5}, {10, 0}, {0, 10}, {5, 5}},
         {{0.9f, 0.9f}, {-0.5f, 0.0f}, {0.0f, -0.5f}, {0.9f, 0.9f}}},
    };
    FrameSamples f;
    f.input_data = {0.0f, 0.0f};
    for (const Case& k : cases) {
        HandTemplate h(k.points, k.weights);
        list_candidates<SingleScale>(f, h.t, h.ix, *h.a);
        int x = -1, y = -1;
        find_closest<SingleScale>(f, h.t, 0, &x, &y);
        const int q = fast_winner(*h.a, sample_pair(f.input_data.data()), 0);
        // -1 means no winner and would index in front of the positions below.
        ASSERT_GE(q, 0);
        // find_closest reports grid coordinates and fast_winner a position number, so the number
        // is turned into coordinates before comparing.
        EXPECT_EQ(h.ix.positions[q].x, x) << "first point " << k.points[0].first;
        EXPECT_EQ(h.ix.positions[q].y, y) << "first point " << k.points[0].first;
    }
}

TEST(FastFit, NoCandidateMovesTheSquareAroundTheOrigin) {
    // Points near (0, 0) and far from it; a sample mapped outside every window.
    const std::vector<std::pair<int16_t, int16_t>> points = {{-3, 2}, {0, 0},  {40, 40},
                                                             {1, -1}, {12, 0}, {80, 5}};
    const std::vector<std::pair<float, float>> weights = {
        {0.1f, 0.2f}, {0.3f, -0.1f}, {-0.4f, 0.4f}, {0.2f, 0.2f}, {0.0f, 0.5f}, {-0.2f, -0.3f}};
    // Epoch 0 has half-width 37: the square around (0, 0) takes in (12, 0) but neither (40, 40)
    // nor (80, 5). Epoch 49 has half-width 0, so only a point on (0, 0) itself can move.
    for (const int16_t counter : {int16_t{0}, int16_t{30}, int16_t{45}, int16_t{49}}) {
        for (const bool with_origin : {true, false}) {
            auto pts = points;
            // Without a point on (0, 0) the index has no position there, yet the square around it
            // must still be found.
            if (!with_origin) pts[1] = {2, 2};
            HandTemplate h(pts, weights);
            // Set after construction, since the constructor opens the window to 1000.
            h.t.search_width = h.t.search_height = 1;
            FrameSamples f;
            f.input_data = {0.95f, -0.95f};
            set_epoch(h.t, counter);
            list_candidates<SingleScale>(f, h.t, h.ix, *h.a);
            int x = -1, y = -1;
            find_closest<SingleScale>(f, h.t, 0, &x, &y);
            ASSERT_EQ(fast_winner(*h.a, sample_pair(f.input_data.data()), 0), -1);
            // update_one moves the weights in h.t and fast_update those in h.a; -1 tells the
            // latter to use the square around the origin.
            update_one(f, h.t, 0, x, y);
            fast_update(h.t, h.ix, *h.a, sample_pair(f.input_data.data()), -1);
            for (size_t p = 0; p < pts.size(); ++p) {
                const WeightPair& w = h.a->w[static_cast<size_t>(h.ix.position_of[p])];
                EXPECT_EQ(static_cast<float>(w[0]), h.t.char_support[p].weight[0])
                    << "epoch " << counter << " point " << p;
                EXPECT_EQ(static_cast<float>(w[1]), h.t.char_support[p].weight[1])
                    << "epoch " << counter << " point " << p;
            }
        }
    }
}

// A weight 1000 away gives exactly 1000000, so the limit itself must already lose.
TEST(FastFit, CandidatesAtAMillionOrMoreNeverWin) {
    // Sample (0, 0): squared distances 1000000 and 4000000.
    HandTemplate h({{0, 0}, {10, 10}}, {{1000.0f, 0.0f}, {0.0f, 2000.0f}});
    FrameSamples f;
    f.input_data = {0.0f, 0.0f};
    list_candidates<SingleScale>(f, h.t, h.ix, *h.a);
    int x = -1, y = -1;
    find_closest<SingleScale>(f, h.t, 0, &x, &y);
    EXPECT_EQ(fast_winner(*h.a, sample_pair(f.input_data.data()), 0), -1);
    // The reference returns (0, 0) when nothing wins, the same answer as for a winner on that
    // position; only the -1 of fast_winner tells them apart.
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
}

TEST(FastShuffle, SameOrderAndDrawsAsTheReference) {
    for (const int n : {1, 2, 3, 7, 61, 255, 600, 4097, 8191, 32767}) {
        // 0 and 0xFFFFFFFF are the ends of the 32-bit seed range.
        for (const uint32_t seed : {0u, 5u, 0xFFFFFFFFu}) {
            std::vector<int16_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) a[i] = b[i] = static_cast<int16_t>(i);
            Lcg ra{seed}, rb{seed};
            // Later rounds start from an order already shuffled and a generator already advanced,
            // so they also test that both carry on alike.
            for (int round = 0; round < 3; ++round) {
                shuffle(a, ra);
                fast_shuffle(b, rb);
            }
            EXPECT_EQ(a, b) << "n " << n << " seed " << seed;
            EXPECT_EQ(ra.state, rb.state) << "n " << n << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace match
