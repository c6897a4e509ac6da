/*
 * Runs one to four fits of one frame on the AVX2 or AVX-512 kernel, in stages whose order matters.
 * Each fit is laid out as lanes and per-sample arrays in its own VectorFitArrays, with a view of
 * raw pointers into them. Its shuffles are then drawn into those arrays, the kernel moves the
 * weight lanes in place, and the weights go back to the template's points. The arrays belong to
 * the caller's VectorFitSpace and are reused, so a layout must overwrite whatever an earlier,
 * perhaps larger, template left there.
 */
#include "fitting/vector_fit.h"

#include <algorithm>
#include <utility>

#include "fitting/fast_fit.h"
#include "fitting/winner_search.h"

namespace match {

// Halves the range as update_one does: epoch 0 gives 75 >> 1 = 37, and epoch 49 gives 1.5, cut to
// 1, then 0, which is the centre position alone. The rate passes through set_epoch's float before
// widening, so it keeps the rounding the scalar update sees.
EpochTable::EpochTable() {
    TemplateFit t;
    for (int16_t e = 0; e < kEpochs; ++e) {
        set_epoch(t, e);
        half_width[static_cast<size_t>(e)] = static_cast<int16_t>(t.effect_range >> 1);
        alpha[static_cast<size_t>(e)] = t.current_alpha;
    }
}

// Only ever grows, and a resize may move the storage, so it must run before a view takes its
// pointers.
void VectorFitArrays::size_for(size_t samples, size_t blocks) {
    for (std::vector<double>* v : {&sx, &sy})
        if (v->size() < samples) v->resize(samples);
    if (window.size() < 4 * samples) window.resize(4 * samples);
    if (window_blocks.size() < samples * blocks) window_blocks.resize(samples * blocks);
    if (window_count.size() < samples) window_count.resize(samples);
    // Epoch e's order starts at e * samples.
    if (order.size() < kEpochs * samples) order.resize(kEpochs * samples);
}

namespace {

// Runs the laid-out fits (1 to kFitGroup) on a vector kernel; isa is avx2 or avx512.
void run_vector_fits(InstructionSet isa, std::span<const VectorFitView> fits) {
    // Every value but avx512 lands on the AVX2 kernel, sse2 included, so the caller must have
    // ruled that out.
    if (isa == InstructionSet::avx512)
        vector_fit_avx512(fits.data(), static_cast<int>(fits.size()));
    else
        vector_fit_avx2(fits.data(), static_cast<int>(fits.size()));
}

// Lays out fit a for template t (loaded, its index ix) on frame f; its
// presentation order is drawn apart (draw_orders).
template <class Variant>
VectorFitView prepare_vector_fit(const FrameSamples& f, const TemplateFit& t,
                                 const TemplateIndex& ix, const EpochTable& epochs,
                                 VectorFitArrays& a) {
    const int positions = ix.position_count();
    const int blocks = (positions + kLaneBlock - 1) / kLaneBlock;
    // With 20 positions there are 3 blocks and 40 lanes are reset: 20 real, 4 padding, then the
    // spare and the unwritten block. Resetting the last two matters because the arrays may still
    // hold another template's lanes there.
    for (int q = 0; q < (blocks + 2) * kLaneBlock; ++q) {
        const bool real = q < positions;
        const auto lane = static_cast<size_t>(q);
        a.px[lane] = real ? ix.positions[lane].x : kOutsideGrid;
        a.py[lane] = real ? ix.positions[lane].y : kOutsideGrid;
        a.wx[lane] = a.wy[lane] = 0.0;
    }
    // Points sharing a position write the same lane; they start from one weight, so which comes
    // last makes no difference.
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        const auto lane = static_cast<size_t>(ix.position_of[static_cast<size_t>(p)]);
        a.wx[lane] = s.weight[0];
        a.wy[lane] = s.weight[1];
    }
    const auto samples = static_cast<size_t>(f.pattern_no());
    a.size_for(samples, static_cast<size_t>(blocks));
    for (size_t s = 0; s < samples; ++s) {
        a.sx[s] = f.input_data[2 * s];
        a.sy[s] = f.input_data[2 * s + 1];
        // Taken once per fit and used in all epochs, so a window must not depend on the weights
        // being fitted.
        const GridWindow w = search_window<Variant>(f, t, static_cast<int>(s));
        a.window[4 * s] = w.i1;
        a.window[4 * s + 1] = w.i2;
        a.window[4 * s + 2] = w.j1;
        a.window[4 * s + 3] = w.j2;
    }
    // The view owns nothing: the arrays, the index and the epoch table must outlive the kernel
    // run, and the arrays must not be resized before it ends.
    VectorFitView v{};
    v.wx = a.wx.data();
    v.wy = a.wy.data();
    v.px = a.px.data();
    v.py = a.py.data();
    v.dist = a.dist.data();
    v.sx = a.sx.data();
    v.sy = a.sy.data();
    v.window = a.window.data();
    v.window_blocks = a.window_blocks.data();
    v.window_count = a.window_count.data();
    v.square_masks = ix.square_masks.data();
    v.square_pairs = ix.square_pairs.data();
    v.square_stride = static_cast<int32_t>(ix.square_stride);
    v.origin = ix.origin;
    v.order = a.order.data();
    v.half_width = epochs.half_width.data();
    v.alpha = epochs.alpha.data();
    v.blocks = blocks;
    v.samples = f.pattern_no();
    v.epochs = kEpochs;
    return v;
}

// The presentation orders of every epoch of N fits of one frame (`samples`
// each), fit i's from rng[i]: the draws and swaps of fast_shuffle per fit and
// epoch, the fits' draws taken in turn so that their generators' chains of
// dependent steps overlap.
template <size_t N>
void draw_orders_of(std::span<VectorFitArrays* const> a, std::span<Lcg* const> rng,
                    size_t samples) {
    std::array<Lcg, N> g;
    for (size_t i = 0; i < N; ++i) {
        // Works on copies of the generators; the advanced states are written back after the last
        // epoch, samples * kEpochs draws further on, as fit_start counts on.
        g[i] = *rng[i];
        for (size_t s = 0; s < samples; ++s) a[i]->order[s] = static_cast<int16_t>(s);
    }
    const DrawRemainder remainder(samples);
    for (size_t e = 0; e < kEpochs; ++e) {
        std::array<int16_t*, N> order{};
        for (size_t i = 0; i < N; ++i) {
            order[i] = a[i]->order.data() + e * samples;
            // Each epoch shuffles on from the previous one's result, as train_vector does with its
            // single sequence. From 0 1 2, remainders 2, 2, 0 give 2 1 0, then 2 0 1, then 1 0 2,
            // and the next epoch starts from 1 0 2.
            if (e > 0) std::copy(order[i] - samples, order[i], order[i]);
        }
        // Interleaving cannot change a result, since each fit has its own generator and order;
        // within one fit, k must still ascend.
        for (size_t k = 0; k < samples; ++k)
            for (size_t i = 0; i < N; ++i)
                std::swap(order[i][k], order[i][remainder.of(g[i].draw())]);
    }
    for (size_t i = 0; i < N; ++i) *rng[i] = g[i];
}

// draw_orders_of for 1 to kFitGroup fits.
void draw_orders(std::span<VectorFitArrays* const> a, std::span<Lcg* const> rng, size_t samples) {
    // No samples means no draws, and no remainder by zero.
    if (samples == 0) return;
    switch (a.size()) {
        case 4:
            return draw_orders_of<4>(a, rng, samples);
        case 3:
            return draw_orders_of<3>(a, rng, samples);
        case 2:
            return draw_orders_of<2>(a, rng, samples);
        default:
            return draw_orders_of<1>(a, rng, samples);
    }
}

// The fitted weights back to t's points, and t's schedule where the
// reference's leaves it.
void finish_vector_fit(const TemplateIndex& ix, const VectorFitArrays& a, TemplateFit& t) {
    // Leaves the range and rate of epoch 49, not 50; the counter is set afterwards because
    // set_epoch would overwrite it.
    set_epoch(t, kEpochs - 1);
    t.counter = kEpochs;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        support_type& s = t.char_support[static_cast<size_t>(p)];
        const auto lane = static_cast<size_t>(ix.position_of[static_cast<size_t>(p)]);
        // Narrowing loses nothing, as the lanes hold exact doubles of floats. Every point of a
        // position receives the same weight.
        s.weight[0] = static_cast<float>(a.wx[lane]);
        s.weight[1] = static_cast<float>(a.wy[lane]);
    }
}

}  // namespace

template <class Variant>
void vector_train_vector(InstructionSet isa, const FrameSamples& f, TemplateFit& t,
                         const TemplateIndex& ix, Lcg& rng, VectorFitSpace& space) {
    const VectorFitView view = prepare_vector_fit<Variant>(f, t, ix, space.epochs, space.fits[0]);
    VectorFitArrays* const a = &space.fits[0];
    Lcg* const r = &rng;
    // Must follow the layout, which sizes the order array, and precede the kernel, which reads it
    // through the view.
    draw_orders({&a, 1}, {&r, 1}, static_cast<size_t>(f.pattern_no()));
    run_vector_fits(isa, {&view, 1});
    finish_vector_fit(ix, space.fits[0], t);
}

template <class Variant>
void vector_train_group(InstructionSet isa, const FrameSamples& f, std::span<TemplateFit* const> t,
                        std::span<const TemplateIndex* const> ix, std::span<Lcg* const> rng,
                        VectorFitSpace& space) {
    std::array<VectorFitView, kFitGroup> views{};
    std::array<VectorFitArrays*, kFitGroup> arrays{};
    // Entries beyond kFitGroup are not fitted, and their generators do not advance.
    const size_t n = std::min(t.size(), kFitGroup);
    for (size_t i = 0; i < n; ++i) {
        views[i] = prepare_vector_fit<Variant>(f, *t[i], *ix[i], space.epochs, space.fits[i]);
        arrays[i] = &space.fits[i];
    }
    draw_orders(std::span(arrays).first(n), rng.first(n), static_cast<size_t>(f.pattern_no()));
    run_vector_fits(isa, std::span(views).first(n));
    for (size_t i = 0; i < n; ++i) finish_vector_fit(*ix[i], space.fits[i], *t[i]);
}

// These match the extern template declarations in the header; another variant needs both, or its
// callers will not link.
template void vector_train_vector<SingleScale>(InstructionSet, const FrameSamples&, TemplateFit&,
                                               const TemplateIndex&, Lcg&, VectorFitSpace&);
template void vector_train_vector<PerAxis>(InstructionSet, const FrameSamples&, TemplateFit&,
                                           const TemplateIndex&, Lcg&, VectorFitSpace&);
template void vector_train_group<SingleScale>(InstructionSet, const FrameSamples&,
                                              std::span<TemplateFit* const>,
                                              std::span<const TemplateIndex* const>,
                                              std::span<Lcg* const>, VectorFitSpace&);
template void vector_train_group<PerAxis>(InstructionSet, const FrameSamples&,
                                          std::span<TemplateFit* const>,
                                          std::span<const TemplateIndex* const>,
                                          std::span<Lcg* const>, VectorFitSpace&);

}  // namespace match
