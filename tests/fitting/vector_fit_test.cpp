/*
 * Checks that the vector kernels reproduce train_vector exactly: same weights, schedule values and
 * final generator state. For each seed, reference_group draws a frame and a group of templates and
 * fits them with train_vector. expect_reference_fits then repeats those fits from the same loaded
 * state and generator seeds, first one template at a time and then in groups, and differences
 * turns any mismatch into text. The last test covers choosing a kernel by name.
 */
#include "fitting/vector_fit.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/random_templates.h"
#include "fitting/instruction_set.h"
#include "fitting/template_index.h"
#include "state/variant.h"

namespace match {
namespace {

using testing::Random;

// The vector kernels this processor runs.
std::vector<InstructionSet> vector_sets() {
    std::vector<InstructionSet> sets;
    // A kernel the processor lacks would die on an illegal instruction, so it is filtered out.
    // With neither present the list is empty and the fit test has nothing to loop over.
    for (const InstructionSet isa : {InstructionSet::avx2, InstructionSet::avx512})
        if (processor_runs(isa)) sets.push_back(isa);
    return sets;
}

// One kernel run: the state it trains in place and the generator it advances, both set by the
// caller beforehand.
struct Fitted {
    std::unique_ptr<TemplateFit> fit = std::make_unique<TemplateFit>();
    Lcg rng;
};

// Differences between a fit and the reference's, as text.
std::string differences(const TemplateFit& reference, const Lcg& reference_rng, const Fitted& f) {
    std::string out;
    // A skipped or extra draw shows here even when the weights happen to agree.
    if (reference_rng.state != f.rng.state) out += "generator state; ";
    if (f.fit->counter != reference.counter || f.fit->effect_range != reference.effect_range ||
        !testing::same_bits(f.fit->current_alpha, reference.current_alpha))
        out += "schedule; ";
    // Only the first char_pixel_no points are compared; later entries of char_support are ignored.
    for (int p = 0; p < reference.char_pixel_no; ++p) {
        for (int a = 0; a < 2; ++a) {
            if (!testing::same_bits(reference.char_support[p].weight[a],
                                    f.fit->char_support[p].weight[a]))
                out += "weight " + std::to_string(p) + "[" + std::to_string(a) + "]; ";
        }
    }
    return out;
}

// The loaded fit stays untranslated by training and is copied as the start of every run; reference
// and reference_rng hold the state after train_vector.
struct Template {
    TemplateRecord rec;
    TemplateIndex ix;
    std::unique_ptr<TemplateFit> loaded = std::make_unique<TemplateFit>();
    std::unique_ptr<TemplateFit> reference = std::make_unique<TemplateFit>();
    Lcg reference_rng;
};

using Group = std::array<Template, kFitGroup>;

// A group of random templates fitted to one random frame by the reference;
// false when any is turned away.
template <class Variant>
bool reference_group(uint32_t seed, FrameSamples& f, Group& t) {
    Random r(seed);
    const int points = r.between(1, 300);
    // One sample at least: 300 points over 3 give 100, while 1 point over 3 gives 0, raised to 1.
    f = testing::random_samples(r, std::max(1, points / r.between(1, 3)));
    const auto search = static_cast<int16_t>(r.between(1, 12));
    std::vector<int16_t> sequence(static_cast<size_t>(f.pattern_no()));
    for (size_t i = 0; i < t.size(); ++i) {
        // Template 0 has exactly the drawn count and the others differ by up to 20, so a group
        // mixes lengths. With 5 points and a draw of -20, the clamp turns -15 into 1.
        const int count = i == 0 ? points : std::clamp(points + r.between(-20, 20), 1, 300);
        t[i].rec = testing::random_record(r, count, r.between(1, 25));
        // An early return leaves the group half filled, so the caller must not use it after false.
        if (!testing::load<Variant>(f, t[i].rec, search, *t[i].loaded)) return false;
        t[i].ix = build_template_index(t[i].rec);
        *t[i].reference = *t[i].loaded;
        // Must stay the same formula as start in expect_reference_fits, or every comparison fails;
        // seed 3, template 1 gives 22.
        t[i].reference_rng = Lcg{seed * 7 + static_cast<uint32_t>(i)};
        train_vector<Variant>(f, *t[i].reference, sequence, t[i].reference_rng);
    }
    return true;
}

// Returns 1 when the seed was compared and 0 when a template was turned away, so the caller can
// count real comparisons. The same space serves every run, so leftovers from an earlier fit must
// not affect a later one.
template <class Variant>
int expect_reference_fits(uint32_t seed, InstructionSet isa, VectorFitSpace& space) {
    FrameSamples f;
    Group t;
    if (!reference_group<Variant>(seed, f, t)) return 0;
    const auto where = [&] {
        return std::string(Variant::kProgram) + " seed " + std::to_string(seed) + " " +
               std::string(instruction_set_name(isa));
    };
    const auto start = [&](size_t i) { return Lcg{seed * 7 + static_cast<uint32_t>(i)}; };
    for (size_t i = 0; i < t.size(); ++i) {
        Fitted one;
        *one.fit = *t[i].loaded;
        one.rng = start(i);
        vector_train_vector<Variant>(isa, f, *one.fit, t[i].ix, one.rng, space);
        EXPECT_EQ(differences(*t[i].reference, t[i].reference_rng, one), "") << where();
    }
    // Partly filled groups are run too, each size from fresh copies because training overwrites
    // the fit.
    for (size_t n = 2; n <= kFitGroup; ++n) {
        std::array<Fitted, kFitGroup> group;
        std::array<TemplateFit*, kFitGroup> fit{};
        std::array<const TemplateIndex*, kFitGroup> ix{};
        std::array<Lcg*, kFitGroup> rng{};
        for (size_t i = 0; i < n; ++i) {
            *group[i].fit = *t[i].loaded;
            group[i].rng = start(i);
            fit[i] = group[i].fit.get();
            ix[i] = &t[i].ix;
            rng[i] = &group[i].rng;
        }
        // Entries from n on are still null, so the spans are cut to n.
        vector_train_group<Variant>(isa, f, std::span(fit).first(n), std::span(ix).first(n),
                                    std::span(rng).first(n), space);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(differences(*t[i].reference, t[i].reference_rng, group[i]), "")
                << where() << " in a group of " << n << ", template " << i;
    }
    return 1;
}

TEST(VectorFit, EveryKernelGivesTheReferenceWeightsAndDrawsAloneAndInGroups) {
    auto space = std::make_unique<VectorFitSpace>();
    for (const InstructionSet isa : vector_sets()) {
        int fitted = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            fitted += expect_reference_fits<SingleScale>(seed, isa, *space);
            fitted += expect_reference_fits<PerAxis>(seed, isa, *space);
        }
        // Each kernel gets 80 tries, 40 seeds in two variants; without this floor, a loader that
        // refused everything would let the test pass.
        EXPECT_GE(fitted, 20) << "too few accepted groups to test " << instruction_set_name(isa);
    }
}

TEST(InstructionSetChoice, NamesAreTakenWhenTheProcessorRunsThem) {
    EXPECT_EQ(choose_instruction_set(nullptr).isa, default_instruction_set());
    EXPECT_EQ(choose_instruction_set("").isa, default_instruction_set());
    EXPECT_EQ(choose_instruction_set("sse2").isa, InstructionSet::sse2);
    EXPECT_FALSE(choose_instruction_set("sse2").refusal);
    for (const InstructionSet isa : kInstructionSets) {
        const std::string name(instruction_set_name(isa));
        EXPECT_EQ(instruction_set_named(name), isa);
        const InstructionSetChoice c = choose_instruction_set(name.c_str());
        // A refusal must appear exactly when the processor lacks the kernel; the chosen isa is
        // checked only when it can run.
        EXPECT_EQ(!c.refusal, processor_runs(isa)) << name << ": " << c.refusal.value_or("");
        if (processor_runs(isa)) {
            EXPECT_EQ(c.isa, isa);
        }
    }
    // Names must match exactly: capitals, a bare prefix and a trailing space are all refused.
    for (const char* bad : {"AVX2", "avx", "neon", "sse2 "}) {
        const InstructionSetChoice c = choose_instruction_set(bad);
        ASSERT_TRUE(c.refusal) << bad;
        EXPECT_NE(c.refusal->find(std::string("MATCH_ISA=") + bad + " is not"), std::string::npos)
            << *c.refusal;
    }
}

}  // namespace
}  // namespace match
