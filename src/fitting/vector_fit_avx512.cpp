// The fit's kernel for AVX-512 (F, DQ, BW, VL): one block of 8 lanes a
// vector, the window and the square as 8-bit lane masks.
#include "fitting/avx512_intrinsics.h"
#include "fitting/vector_fit_epochs.h"
#include "fitting/vector_fit_kernels.h"

namespace match {
namespace {

constexpr double kNoWinnerFrom = 1000000.0;
// The most listed blocks a search holds in registers; wider windows loop.
constexpr int kFixedBlocks = 8;

// Lists each sample's blocks with candidates; returns the most any sample
// lists (at least 1) and pads every list to that many with the block that
// nothing writes, without bits: a search then takes as many blocks for
// every sample, and nothing in it branches on the sample.
int build_masks(const VectorFitView& v) {
    int widest = 1;
    for (int s = 0; s < v.samples; ++s) {
        const int32_t* w = v.window + 4 * s;
        const __m512d i1 = _mm512_set1_pd(w[0]), i2 = _mm512_set1_pd(w[1]);
        const __m512d j1 = _mm512_set1_pd(w[2]), j2 = _mm512_set1_pd(w[3]);
        uint16_t* list = v.window_blocks + s * v.blocks;
        int count = 0;
        for (int b = 0; b < v.blocks; ++b) {
            const __m512d x = _mm512_loadu_pd(v.px + kLaneBlock * b);
            const __m512d y = _mm512_loadu_pd(v.py + kLaneBlock * b);
            __mmask8 k = _mm512_cmp_pd_mask(x, i1, _CMP_GE_OQ);
            k = _mm512_mask_cmp_pd_mask(k, x, i2, _CMP_LE_OQ);
            k = _mm512_mask_cmp_pd_mask(k, y, j1, _CMP_GE_OQ);
            k = _mm512_mask_cmp_pd_mask(k, y, j2, _CMP_LE_OQ);
            list[count] = static_cast<uint16_t>((b << 8) | k);
            count += k != 0 ? 1 : 0;
        }
        v.window_count[s] = static_cast<int16_t>(count);
        widest = count > widest ? count : widest;
    }
    const auto unwritten = static_cast<uint16_t>((v.blocks + 1) << 8);
    for (int s = 0; s < v.samples; ++s)
        for (int i = v.window_count[s]; i < widest; ++i)
            v.window_blocks[s * v.blocks + i] = unwritten;
    return widest;
}

// The first lane of the least distance below a million, -1 when none, over
// the first K entries of the sample's list, the distances in registers.
template <int K>
int winner_fixed(const VectorFitView& v, int s) {
    const __m512d x = _mm512_set1_pd(v.sx[s]), y = _mm512_set1_pd(v.sy[s]);
    const __m512d inf = _mm512_set1_pd(__builtin_inf());
    const double* __restrict__ const wx = v.wx;
    const double* __restrict__ const wy = v.wy;
    const uint16_t* const list = v.window_blocks + s * v.blocks;
    __m512d d[K];
    for (int i = 0; i < K; ++i) {
        const int at = kLaneBlock * (list[i] >> 8);
        const auto k = static_cast<__mmask8>(list[i] & 0xFFu);
        const __m512d dx = _mm512_sub_pd(x, _mm512_loadu_pd(wx + at));
        const __m512d dy = _mm512_sub_pd(y, _mm512_loadu_pd(wy + at));
        d[i] = _mm512_mask_add_pd(inf, k, _mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
    }
    __m512d best = d[0];
    for (int i = 1; i < K; ++i) best = _mm512_min_pd(best, d[i]);
    const double least = _mm512_reduce_min_pd(best);
    const __m512d l = _mm512_set1_pd(least);
    // Never empty: the least is one of the distances (infinite when no lane
    // is a candidate, and then every lane equals it).
    uint64_t equal = 0;
    for (int i = 0; i < K; ++i)
        equal |= uint64_t{_mm512_cmp_pd_mask(d[i], l, _CMP_EQ_OQ)} << (kLaneBlock * i);
    const int bit = __builtin_ctzll(equal);
    const int lane = kLaneBlock * (list[bit / kLaneBlock] >> 8) + bit % kLaneBlock;
    // -1 or the lane, without a branch on the sample.
    return lane | -static_cast<int>(!(least < kNoWinnerFrom));
}

// The same over any number of listed blocks, through memory.
int winner_any(const VectorFitView& v, int s) {
    const __m512d x = _mm512_set1_pd(v.sx[s]), y = _mm512_set1_pd(v.sy[s]);
    const __m512d inf = _mm512_set1_pd(__builtin_inf());
    // Locals, since a store through a lane pointer could otherwise alias the view.
    double* __restrict__ const wx = v.wx;
    double* __restrict__ const wy = v.wy;
    double* __restrict__ const dist = v.dist;
    const uint16_t* const list = v.window_blocks + s * v.blocks;
    const int count = v.window_count[s];
    __m512d best = inf;
    for (int i = 0; i < count; ++i) {
        const int at = kLaneBlock * (list[i] >> 8);
        const auto k = static_cast<__mmask8>(list[i] & 0xFFu);
        const __m512d dx = _mm512_sub_pd(x, _mm512_loadu_pd(wx + at));
        const __m512d dy = _mm512_sub_pd(y, _mm512_loadu_pd(wy + at));
        const __m512d d = _mm512_mask_add_pd(inf, k, _mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
        _mm512_storeu_pd(dist + kLaneBlock * i, d);
        best = _mm512_min_pd(best, d);
    }
    const double least = _mm512_reduce_min_pd(best);
    if (!(least < kNoWinnerFrom)) return -1;
    const __m512d l = _mm512_set1_pd(least);
    // 8 listed blocks a 64-bit word of equality bits.
    for (int first = 0;; first += 8) {
        const int end = first + 8 < count ? first + 8 : count;
        uint64_t equal = 0;
        for (int i = first; i < end; ++i) {
            const __mmask8 k =
                _mm512_cmp_pd_mask(_mm512_loadu_pd(dist + kLaneBlock * i), l, _CMP_EQ_OQ);
            equal |= uint64_t{k} << (kLaneBlock * (i - first));
        }
        if (equal != 0) {
            const int bit = __builtin_ctzll(equal);
            return kLaneBlock * (list[first + bit / kLaneBlock] >> 8) + bit % kLaneBlock;
        }
    }
}

using Winner = int (*)(const VectorFitView&, int);

// The search for lists of `listed` entries.
Winner winner_for(int listed) {
    constexpr Winner fixed[kFixedBlocks] = {winner_fixed<1>, winner_fixed<2>, winner_fixed<3>,
                                            winner_fixed<4>, winner_fixed<5>, winner_fixed<6>,
                                            winner_fixed<7>, winner_fixed<8>};
    return listed <= kFixedBlocks ? fixed[listed - 1] : winner_any;
}

// Moves the lanes k of block b toward (x, y). Whole-vector stores, so that
// the next search's loads take their values straight from the stores.
[[gnu::always_inline]] inline void move_block(double* __restrict__ wx, double* __restrict__ wy,
                                              int b, __mmask8 k, __m512d x, __m512d y,
                                              __m512d alpha) {
    const int at = kLaneBlock * b;
    const __m512d ox = _mm512_loadu_pd(wx + at), oy = _mm512_loadu_pd(wy + at);
    const __m512d mx = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(x, ox), alpha), ox);
    const __m512d my = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(y, oy), alpha), oy);
    _mm512_storeu_pd(wx + at, _mm512_mask_mov_pd(ox, k, _mm512_cvtps_pd(_mm512_cvtpd_ps(mx))));
    _mm512_storeu_pd(wy + at, _mm512_mask_mov_pd(oy, k, _mm512_cvtps_pd(_mm512_cvtpd_ps(my))));
}

// Moves the square of the epoch's half-width around lane q, or around the
// origin when q is -1: its two blocks, or every block of a wide square.
[[gnu::always_inline]] inline void update(const VectorFitView& v, int s, int q, int epoch) {
    // The origin when q is -1, without a branch.
    const int centre = q + ((q >> 31) & (v.origin - q));
    const int square = centre * v.square_stride + v.half_width[epoch];
    const __m512d x = _mm512_set1_pd(v.sx[s]), y = _mm512_set1_pd(v.sy[s]);
    const __m512d alpha = _mm512_set1_pd(v.alpha[epoch]);
    double* __restrict__ const wx = v.wx;
    double* __restrict__ const wy = v.wy;
    const SquareBlockPair pair = v.square_pairs[square];
    if (pair.block[0] != kWideSquare) {
        move_block(wx, wy, pair.block[0], pair.bits[0], x, y, alpha);
        move_block(wx, wy, pair.block[1], pair.bits[1], x, y, alpha);
        return;
    }
    const uint8_t* const bits = v.square_masks + square * v.blocks;
    for (int b = 0; b < v.blocks; ++b) move_block(wx, wy, b, bits[b], x, y, alpha);
}

struct Kernel {
    using Search = Winner;  // the form for the fit's lists
    static Search build_masks(const VectorFitView& v) { return winner_for(match::build_masks(v)); }
    static int winner(Search search, const VectorFitView& v, int s) { return search(v, s); }
    static void update(const VectorFitView& v, int s, int q, int epoch) {
        match::update(v, s, q, epoch);
    }
};

}  // namespace

void vector_fit_avx512(const VectorFitView* fits, int count) {
    run_kernel_fits<Kernel>(fits, count);
}

}  // namespace match
