// The fast path against the reference on fuzzed frames and templates, in
// both variants: sample extraction gives the same samples and statistics,
// and every template the same fitted weights, the same draws and the same
// global and topology energies, bit for bit, or the same stop.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "energy/fast_energy.h"
#include "energy/global_energy.h"
#include "energy/topology_energy.h"
#include "fitting/fast_fit.h"
#include "fitting/fitting_schedule.h"
#include "fuzz_input.h"
#include "input/fast_sample_extraction.h"
#include "input/sample_extraction.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/template_library.h"
#include "state/variant.h"

namespace match::fuzz {
namespace {

// Decodes one input into a frame geometry, an image and a support library, then runs compare once
// per variant. compare extracts the samples by both routes and, once they agree, gives the
// reference samples to compare_template for one template after another. The two generators start
// from one seed and carry on from template to template, so both paths must stay in step over the
// whole library. A mismatch aborts through require, while a false from compare_template just ends
// that variant.
bool same_bits(float a, float b) {
    // Comparing bits tells 0.0f from -0.0f and lets a NaN match a NaN of the same pattern; ==
    // would do the reverse in both cases.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool same_triple(const EnergyTriple& a, const EnergyTriple& b) {
    return same_bits(a.mean, b.mean) && same_bits(a.third, b.third) && same_bits(a.tenth, b.tenth);
}

bool same_samples(const FrameSamples& a, const FrameSamples& b) {
    // The four-iterator std::equal also compares lengths, so lists of different size give false
    // and neither is read past its end.
    return a.pattern_no() == b.pattern_no() &&
           std::equal(a.input_data.begin(), a.input_data.end(), b.input_data.begin(),
                      b.input_data.end(), same_bits) &&
           a.image_min_x == b.image_min_x && a.image_max_x == b.image_max_x &&
           a.image_min_y == b.image_min_y && a.image_max_y == b.image_max_y &&
           same_bits(a.image_center_x, b.image_center_x) &&
           same_bits(a.image_center_y, b.image_center_y) && a.image_width == b.image_width &&
           a.image_height == b.image_height && a.image_dim == b.image_dim;
}

// Both paths' working memory, large, so made once.
struct Workspaces {
    TemplateFit ref, fast;
    EnergyScratch scratch;
    FastEnergyScratch fast_scratch;
    FastFitArrays arrays;
    std::vector<int16_t> sequence = std::vector<int16_t>(kMaxFittedSamples);
};

// One template on both paths; false when the run would stop at it.
template <class Variant>
bool compare_template(const FrameSamples& f, const TemplateLibrary& library, int c,
                      int16_t search_factor, Lcg& rng_ref, Lcg& rng_fast, Workspaces& w) {
    bool accepted = false;
    // A set result is a refusal and ends the run. A template that loads but is not accepted is
    // skipped instead, before either generator has drawn anything.
    if (load_template<Variant>(library.record(c), c, f.pattern_no(), search_factor, w.ref,
                               accepted)) {
        return false;
    }
    if (!accepted) return true;
    // Loaded once and copied, so both fits start from the same state; the copy has to be made
    // before train_vector changes w.ref.
    w.fast = w.ref;
    const std::span<int16_t> sequence(w.sequence.data(), static_cast<size_t>(f.pattern_no()));
    train_vector<Variant>(f, w.ref, sequence, rng_ref);
    fast_train_vector<Variant>(f, w.fast, library.prepared(c).index, sequence, rng_fast, w.arrays);
    // Equal states show that both fits used up the same draws, which the next template relies on,
    // as its fits continue from here.
    require(rng_ref.state == rng_fast.state);
    for (int p = 0; p < w.ref.char_pixel_no; ++p) {
        const support_type& a = w.ref.char_support[static_cast<size_t>(p)];
        const support_type& b = w.fast.char_support[static_cast<size_t>(p)];
        require(same_bits(a.weight[0], b.weight[0]) && same_bits(a.weight[1], b.weight[1]));
    }
    EnergyTriple a, b;
    require(check_global_energy<Variant>(w.ref, w.scratch, a));
    require(fast_global_energy<Variant>(w.fast, w.fast_scratch, b));
    require(same_triple(a, b));
    // Topology scoring can fail where the global energy cannot, so its result is kept: both paths
    // must fail together, and the triples are compared only when both scored.
    const bool ref_scored = check_topology_energy<Variant>(f, w.ref, w.scratch, a);
    const bool fast_scored =
        fast_topology_energy<Variant>(f, w.fast, library.prepared(c), w.fast_scratch, b);
    require(ref_scored == fast_scored);
    if (!ref_scored) return false;
    require(same_triple(a, b));
    return true;
}

template <class Variant>
void compare(const FrameGeometry& geo, std::span<const uint8_t> image,
             const TemplateLibrary& library, int16_t search_factor, uint32_t seed) {
    FrameSamples ref, fast;
    const int32_t ink = generate_pattern<Variant>(geo, image, ref);
    require(fast_generate_pattern<Variant>(geo, image, fast) == ink);
    require(same_samples(ref, fast));
    if (ref.pattern_no() == 0 || ref.pattern_no() > 200) return;  // bound the time per input

    // A static in a function template exists once per instantiation, so each variant has its own
    // workspaces, and they keep their contents from one input to the next.
    static const auto w = std::make_unique<Workspaces>();
    Lcg rng_ref{seed}, rng_fast{seed};
    for (int c = 0; c < library.size(); ++c) {
        if (!compare_template<Variant>(ref, library, c, search_factor, rng_ref, rng_fast, *w))
            return;
    }
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    ByteCursor in(data, size);
    // Gives 3 to 6 templates: a byte of 7 makes 3 + 7 % 4 = 6.
    const int templates = 3 + in.byte() % 4;
    const auto search_factor = static_cast<int16_t>(1 + in.byte());
    const int32_t image_h = 1 + in.byte();
    const int32_t image_v = 1 + in.byte();
    const uint32_t seed = in.word() | (uint32_t{in.word()} << 16);
    const FrameGeometry geo{static_cast<int16_t>(image_h), static_cast<int16_t>(image_v),
                            static_cast<int16_t>(bytes_per_row(image_h))};
    const auto bytes = in.take(static_cast<size_t>(geo.frame_bytes()));
    std::vector<uint8_t> image(bytes.begin(), bytes.end());
    // A short input leaves the image incomplete; zero bytes, which hold no ink, fill it up to the
    // full frame size.
    image.resize(static_cast<size_t>(geo.frame_bytes()), 0);
    // Taken after the image, so the support records start at the first byte the frame did not use.
    const Stream file = memory_stream(in.rest());
    const TemplateLibrary library(read_support_records(file.get(), templates));
    compare<SingleScale>(geo, image, library, search_factor, seed);
    compare<PerAxis>(geo, image, library, search_factor, seed);
    return 0;
}
