/*
 * Runs the fast summary and the fast global and topology energies beside the reference functions
 * on equal input and demands the same bits from both. Input comes either from seeded random
 * templates and frames, trained with the reference fit, or from fitted places written by hand.
 * Both sides read one fitted workspace but write to separate scratch space, so neither can pass on
 * the other's leftovers. The comparisons are repeated for the instruction sets that the processor
 * can run.
 */
#include "energy/fast_energy.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/random_templates.h"
#include "energy/fast_summary.h"
#include "energy/global_energy.h"
#include "fitting/instruction_set.h"
#include "state/variant.h"

namespace match {
namespace {

using testing::Random;
using testing::same_bits;

// No tolerance is allowed: a fast path that adds the same floats in another order can round
// differently, and that must show up here.
bool same_triple(const EnergyTriple& a, const EnergyTriple& b) {
    return same_bits(a.mean, b.mean) && same_bits(a.third, b.third) && same_bits(a.tenth, b.tenth);
}

// Sizes 5 and 6 lie on both sides of a step in the kept count: 5 / 3 + 1 = 2, but 6 / 3 + 1 = 3.
// The largest size, 1200, is what 300 points with four directions each can give.
TEST(FastSummary, SameFiguresAndKeptValuesAsTheReference) {
    enum Kind { spread, zeros, few_values, rising, falling };
    for (const int n : {1, 2, 5, 6, 30, 301, 1200}) {
        for (const Kind kind : {spread, zeros, few_values, rising, falling}) {
            // kind stays below 10, so n * 10 + kind differs for each pair and a failing pair can
            // be rebuilt from the numbers in its message.
            Random r(static_cast<uint32_t>(n * 10 + kind));
            auto a = std::make_unique<EnergyScratch>();
            for (int i = 0; i < n; ++i) {
                // Four distinct values force many ties in longer lists; 324 is also the score of a
                // missing neighbour in the topology energy.
                const float few[] = {0.0f, 1.0f, 4.0f, 324.0f};
                // Rising input brings a new largest value at every step, while falling input
                // already has the order in which values are kept.
                a->char_energy[i] = kind == spread       ? (r.unit() + 1.0f) * 50.0f
                                    : kind == zeros      ? 0.0f
                                    : kind == few_values ? few[r.below(4)]
                                    : kind == rising     ? static_cast<float>(i) / 7.0f
                                                         : static_cast<float>(n - i) / 7.0f;
            }
            // Copied before either summary runs, so both start from equal scratch contents.
            auto b = std::make_unique<EnergyScratch>(*a);
            const EnergyTriple want = summarise(*a, n);
            const EnergyTriple got = fast_summarise(*b, n);
            EXPECT_TRUE(same_triple(want, got)) << "n " << n << " kind " << kind;
            // Only the first n / 3 + 1 kept values are defined by the summary, 101 of them for n =
            // 301, so the comparison stops there.
            for (int j = 0; j < n / 3 + 1; ++j)
                ASSERT_TRUE(same_bits(a->best_energy[j], b->best_energy[j])) << n << " " << j;
        }
    }
}

// Results of one side. The topology triple is compared only when the reference reports
// topology_ok.
struct Energies {
    bool global_ok = false, topology_ok = false;
    EnergyTriple global, topology;
};

// A randomly fitted template scored both ways.
template <class Variant>
void score_both_ways(const FrameSamples& f, const TemplateRecord& rec, int16_t search_factor,
                     uint32_t seed, InstructionSet isa, Energies& want, Energies& got,
                     bool& fitted) {
    // A new workspace for each call means that the fit is repeated from the same seed and nothing
    // carries over from the previous instruction set.
    auto ws = std::make_unique<FitWorkspace>();
    ws->fast_energy.isa = isa;
    fitted = testing::load<Variant>(f, rec, search_factor, ws->fit);
    // want and got stay untouched here, so the caller must look at fitted before comparing them.
    if (!fitted) return;
    Lcg rng{seed};
    // Training uses the reference fit for both sides, so a difference found later can only come
    // from the energy functions.
    train_vector<Variant>(f, ws->fit, sequence_for(f, *ws), rng);
    const PreparedTemplate ix = prepare_template(rec);
    want.global_ok = check_global_energy<Variant>(ws->fit, ws->scratch, want.global);
    want.topology_ok = check_topology_energy<Variant>(f, ws->fit, ws->scratch, want.topology);
    got.global_ok = fast_global_energy<Variant>(ws->fit, ws->fast_energy, got.global);
    got.topology_ok = fast_topology_energy<Variant>(f, ws->fit, ix, ws->fast_energy, got.topology);
}

template <class Variant>
void expect_same_energies(uint32_t seed) {
    // The draws below don't depend on Variant, so one seed gives both variants the same template
    // and frame. Adding or moving a draw changes the input that every seed stands for.
    Random r(seed);
    const int points = r.between(1, 300);
    const TemplateRecord rec = testing::random_record(r, points, r.between(1, 30));
    // One point with divisor 2 gives 1 / 2 = 0 samples; the lower limit of 1 keeps the frame from
    // being empty.
    FrameSamples f = testing::random_samples(r, std::max(1, points / r.between(1, 2)));
    if (r.below(3) == 0) {  // a wide frame: fitted points far apart in pixels
        f.image_width = f.image_height = f.image_dim = static_cast<int16_t>(r.between(100, 3000));
    }
    const auto search_factor = static_cast<int16_t>(r.between(1, 8));
    for (const InstructionSet isa : kInstructionSets) {
        // Running an instruction the processor lacks would end the whole test program instead of
        // failing one check.
        if (!processor_runs(isa)) continue;
        Energies want, got;
        bool fitted = false;
        score_both_ways<Variant>(f, rec, search_factor, seed, isa, want, got, fitted);
        // Loading doesn't depend on the instruction set, so a template refused once would be
        // refused for the others too.
        if (!fitted) return;
        const std::string where =
            "seed " + std::to_string(seed) + " " + std::string(instruction_set_name(isa));
        EXPECT_EQ(want.global_ok, got.global_ok) << where;
        // Compared whatever the flag says, so a failed global check must leave the same triple on
        // both sides as well.
        EXPECT_TRUE(same_triple(want.global, got.global)) << "global, " << where;
        EXPECT_EQ(want.topology_ok, got.topology_ok) << where;
        if (want.topology_ok) {
            EXPECT_TRUE(same_triple(want.topology, got.topology)) << "topology, " << where;
        }
    }
}

TEST(FastEnergy, GlobalAndTopologyAsTheReferenceAfterRandomFits) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        expect_same_energies<SingleScale>(seed);
        expect_same_energies<PerAxis>(seed);
    }
}

// Fitted places put by hand: on cell edges, exactly 10 pixels apart, on one
// spot, on both sides of an axis, and 10.0000001 apart, which the float
// difference rounds to 10.
TEST(FastEnergy, TopologyAsTheReferenceOnReachAndCellEdges) {
    // The two lists run in parallel: grid[p] and pixels[p] belong to the same point, so they must
    // have equal length.
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> grid;  // template positions
        std::vector<std::pair<float, float>> pixels;    // fitted places, frame pixels
    };
    // Floats near 10 lie about 1e-6 apart, which is why 10 - (-1e-7f) comes out as 10. In the last
    // case points 1 and 9 are offset from point 0 by (3, 4) and (4, 3), both at squared distance
    // 25, and 1 % 8 = 9 % 8 = 1 puts them in one lane, so the tie must be settled between blocks.
    const Case cases[] = {
        {{{0, 0}, {0, 10}, {10, 0}, {10, 10}}, {{0, 0}, {0, 10}, {10, 0}, {10, 10}}},
        {{{0, 0}, {0, 5}, {0, 10}, {0, 15}}, {{11, 11}, {11, 21}, {11, 22}, {22, 11}}},
        {{{0, 0}, {5, 0}, {10, 0}, {15, 0}}, {{-11, 0}, {-1, 0}, {-0.5f, 0}, {9.5f, 0}}},
        {{{0, 0}, {3, 3}, {6, 6}, {9, 9}}, {{4, 4}, {4, 4}, {4, 4}, {12, -4}}},
        {{{0, 0}, {0, 4}, {4, 0}, {4, 4}}, {{32, 32}, {38, 40}, {40, 38}, {32, 42}}},
        {{{0, 0}, {5, 0}}, {{-1e-7f, 0}, {10, 0}}},
        {{{0, 0}, {0, 5}}, {{0, -1e-7f}, {0, 10}}},
        // Positions 1 and 9, one lane of two blocks of 8, equally near 0 on one side.
        {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}},
         {{20, 20},
          {23, 24},
          {50, 2},
          {50, 14},
          {50, 26},
          {50, 38},
          {50, 50},
          {2, 50},
          {14, 50},
          {24, 23}}},
    };
    for (const Case& k : cases) {
        TemplateRecord rec;
        rec.count = static_cast<int16_t>(k.grid.size());
        rec.points = k.grid;
        auto ws = std::make_unique<FitWorkspace>();
        read_template_points(rec, 0, ws->fit);
        FrameSamples f;
        f.image_dim = 64;
        for (size_t p = 0; p < k.grid.size(); ++p) {
            // 64 is a power of two, so the division is exact and a place put on an edge isn't
            // shifted by rounding.
            ws->fit.char_support[p].weight[0] = k.pixels[p].first / 64.0f;
            ws->fit.char_support[p].weight[1] = k.pixels[p].second / 64.0f;
        }
        const PreparedTemplate ix = prepare_template(rec);
        EnergyTriple want;
        // The reference doesn't use the instruction set, so one result serves the whole loop
        // below.
        const bool want_ok = check_topology_energy<SingleScale>(f, ws->fit, ws->scratch, want);
        for (const InstructionSet isa : kInstructionSets) {
            if (!processor_runs(isa)) continue;
            ws->fast_energy.isa = isa;
            EnergyTriple got;
            const bool got_ok =
                fast_topology_energy<SingleScale>(f, ws->fit, ix, ws->fast_energy, got);
            EXPECT_EQ(want_ok, got_ok) << instruction_set_name(isa);
            EXPECT_TRUE(same_triple(want, got))
                << "first place " << k.pixels[0].first << " " << instruction_set_name(isa);
        }
    }
}

// A lone point has no neighbour, and the three points of the second template are at least 21 grid
// steps apart. Neither yields a value, so there is nothing to summarise and both functions must
// return false.
TEST(FastEnergy, TopologyWithoutValuesFailsAsTheReference) {
    for (const auto& grid : {std::vector<std::pair<int16_t, int16_t>>{{7, 7}},
                             std::vector<std::pair<int16_t, int16_t>>{{0, 0}, {0, 21}, {21, 0}}}) {
        TemplateRecord rec;
        rec.count = static_cast<int16_t>(grid.size());
        rec.points = grid;
        auto ws = std::make_unique<FitWorkspace>();
        read_template_points(rec, 0, ws->fit);
        FrameSamples f;
        f.image_dim = 64;
        EnergyTriple e;
        EXPECT_FALSE(check_topology_energy<SingleScale>(f, ws->fit, ws->scratch, e));
        EXPECT_FALSE(fast_topology_energy<SingleScale>(f, ws->fit, prepare_template(rec),
                                                       ws->fast_energy, e));
    }
}

}  // namespace
}  // namespace match
