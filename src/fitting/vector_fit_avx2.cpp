// The fit's kernel for AVX2: a block of 8 lanes as two vectors of 4, the
// window mask's half-bytes widened to lane masks by a table.
#include <immintrin.h>

#include "fitting/vector_fit_epochs.h"
#include "fitting/vector_fit_kernels.h"

namespace match {
namespace {

// Compared with squared distances, so the limit is 1000 grid-free units of plain distance; a
// square of exactly 1000000 already means no winner.
constexpr double kNoWinnerFrom = 1000000.0;
constexpr int kHalf = kLaneBlock / 2;

// Lane masks of the 16 half-bytes: lane k all ones when bit k is set.
alignas(32) constexpr int64_t kHalfByteLanes[16][4] = {
    {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},
    {0, 0, -1, 0},  {-1, 0, -1, 0},  {0, -1, -1, 0},  {-1, -1, -1, 0},
    {0, 0, 0, -1},  {-1, 0, 0, -1},  {0, -1, 0, -1},  {-1, -1, 0, -1},
    {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1},
};

// The & 15 lets callers pass a whole shifted list entry: for 0x0235 (block 2, bits 0x35), shifting
// by 4 gives 0x23, and only the 3 is kept, selecting lanes 4 and 5 of the block. The aligned load
// relies on the table's alignas(32) and its 32-byte rows.
__m256d lanes_of(unsigned half_byte) {
    return _mm256_castsi256_pd(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kHalfByteLanes[half_byte & 15u])));
}

// Lanes whose (x, y) lies in [x1, x2] x [y1, y2].
__m256d inside(__m256d x, __m256d y, __m256d x1, __m256d x2, __m256d y1, __m256d y2) {
    const __m256d in_x =
        _mm256_and_pd(_mm256_cmp_pd(x, x1, _CMP_GE_OQ), _mm256_cmp_pd(x, x2, _CMP_LE_OQ));
    const __m256d in_y =
        _mm256_and_pd(_mm256_cmp_pd(y, y1, _CMP_GE_OQ), _mm256_cmp_pd(y, y2, _CMP_LE_OQ));
    return _mm256_and_pd(in_x, in_y);
}

// Tests grid positions, which stay fixed, and not the weights, so one pass before the first epoch
// serves all searches of the fit.
void build_masks(const VectorFitView& v) {
    for (int s = 0; s < v.samples; ++s) {
        const int32_t* w = v.window + 4 * s;
        const __m256d i1 = _mm256_set1_pd(w[0]), i2 = _mm256_set1_pd(w[1]);
        const __m256d j1 = _mm256_set1_pd(w[2]), j2 = _mm256_set1_pd(w[3]);
        uint16_t* list = v.window_blocks + s * v.blocks;
        int count = 0;
        for (int b = 0; b < v.blocks; ++b) {
            unsigned k = 0;
            for (int h = 0; h < 2; ++h) {
                const int at = kLaneBlock * b + kHalf * h;
                const __m256d in =
                    inside(_mm256_loadu_pd(v.px + at), _mm256_loadu_pd(v.py + at), i1, i2, j1, j2);
                k |= static_cast<unsigned>(_mm256_movemask_pd(in)) << (kHalf * h);
            }
            // Written unconditionally, kept only if count advances: an entry without candidates is
            // overwritten by the next block's. As count never exceeds b, the writes stay within
            // the sample's `blocks` places. Block 2 with candidates in lanes 0 and 5 gives 0x0221.
            list[count] = static_cast<uint16_t>((static_cast<unsigned>(b) << 8) | k);
            count += k != 0 ? 1 : 0;
        }
        v.window_count[s] = static_cast<int16_t>(count);
    }
}

// Folds four lanes to two, then two to one.
double least_lane(__m256d v) {
    const __m128d half = _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_min_sd(half, _mm_unpackhi_pd(half, half)));
}

// The first lane of the least distance below a million; -1 when none.
int winner(const VectorFitView& v, int s) {
    const __m256d x = _mm256_set1_pd(v.sx[s]), y = _mm256_set1_pd(v.sy[s]);
    const __m256d inf = _mm256_set1_pd(__builtin_inf());
    // Locals, since a store through a lane pointer could otherwise alias the view.
    double* __restrict__ const wx = v.wx;
    double* __restrict__ const wy = v.wy;
    double* __restrict__ const dist = v.dist;
    const uint16_t* const list = v.window_blocks + s * v.blocks;
    const int count = v.window_count[s];
    __m256d best = inf;
    for (int i = 0; i < count; ++i) {
        for (int h = 0; h < 2; ++h) {
            const int at = kLaneBlock * (list[i] >> 8) + kHalf * h;
            const __m256d dx = _mm256_sub_pd(x, _mm256_loadu_pd(wx + at));
            const __m256d dy = _mm256_sub_pd(y, _mm256_loadu_pd(wy + at));
            const __m256d d = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
            // Lanes outside the window become infinite, so they can neither be the minimum nor
            // equal a winning one.
            const __m256d kept = _mm256_blendv_pd(inf, d, lanes_of(list[i] >> (kHalf * h)));
            // Packed by list index i, not by block number; the lane found below has to be
            // translated back through the list.
            _mm256_storeu_pd(dist + kLaneBlock * i + kHalf * h, kept);
            best = _mm256_min_pd(best, kept);
        }
    }
    const double least = least_lane(best);
    // An empty list leaves the least infinite and returns here, so the scan below has at least one
    // entry.
    if (!(least < kNoWinnerFrom)) return -1;
    const __m256d l = _mm256_set1_pd(least);
    // 8 listed blocks a 64-bit word of equality bits.
    for (int first = 0;; first += 8) {
        const int end = first + 8 < count ? first + 8 : count;
        uint64_t equal = 0;
        for (int i = first; i < end; ++i) {
            for (int h = 0; h < 2; ++h) {
                const auto k = static_cast<uint64_t>(_mm256_movemask_pd(_mm256_cmp_pd(
                    _mm256_loadu_pd(dist + kLaneBlock * i + kHalf * h), l, _CMP_EQ_OQ)));
                equal |= k << (kLaneBlock * (i - first) + kHalf * h);
            }
        }
        if (equal != 0) {
            const int bit = __builtin_ctzll(equal);
            // Blocks are listed in ascending order, so the lowest set bit is the lowest lane among
            // equal distances. With first = 8 and bit = 13, the entry is list[9]; if that names
            // block 12, the lane is 8 * 12 + 5 = 101.
            return kLaneBlock * (list[first + bit / kLaneBlock] >> 8) + bit % kLaneBlock;
        }
    }
}

// Moves the square of the epoch's half-width around lane q, or around the
// origin when q is -1.
void update(const VectorFitView& v, int s, int q, int epoch) {
    // One row of `blocks` bytes per centre and half-width: with stride 5, 4 blocks, centre 3 and
    // half-width 2, the row starts at (3 * 5 + 2) * 4 = 68.
    const uint8_t* square =
        v.square_masks +
        ((q < 0 ? v.origin : q) * v.square_stride + v.half_width[epoch]) * v.blocks;
    const __m256d x = _mm256_set1_pd(v.sx[s]), y = _mm256_set1_pd(v.sy[s]);
    const __m256d alpha = _mm256_set1_pd(v.alpha[epoch]);
    double* __restrict__ const wx = v.wx;
    double* __restrict__ const wy = v.wy;
    const int lanes = kLaneBlock * v.blocks;
    for (int at = 0; at < lanes; at += kHalf) {
        const __m256d k =
            lanes_of(static_cast<unsigned>(square[at / kLaneBlock]) >> (at % kLaneBlock));
        const __m256d ox = _mm256_loadu_pd(wx + at), oy = _mm256_loadu_pd(wy + at);
        // Subtract, multiply and add stay separate steps in this order, since another order or a
        // fused step could round differently and change the result's last bits.
        const __m256d mx = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(x, ox), alpha), ox);
        const __m256d my = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(y, oy), alpha), oy);
        // The trip through float rounds the moved weight to the precision it is stored in; without
        // it the lanes would carry extra bits into later searches. Lanes outside the square get
        // their old value back.
        _mm256_storeu_pd(wx + at, _mm256_blendv_pd(ox, _mm256_cvtps_pd(_mm256_cvtpd_ps(mx)), k));
        _mm256_storeu_pd(wy + at, _mm256_blendv_pd(oy, _mm256_cvtps_pd(_mm256_cvtpd_ps(my)), k));
    }
}

// What run_vector_epochs calls: build_masks once per fit, then winner and update for each
// presentation. The match:: prefixes are needed because the members hide the free functions of the
// same names.
struct Kernel {
    struct Search {};  // one search for every fit
    static Search build_masks(const VectorFitView& v) {
        match::build_masks(v);
        return {};
    }
    static int winner(Search, const VectorFitView& v, int s) { return match::winner(v, s); }
    static void update(const VectorFitView& v, int s, int q, int epoch) {
        match::update(v, s, q, epoch);
    }
};

}  // namespace

// Moves each fit's weights in place and overwrites its block lists and distances. A count of 0
// must not come here, as the dispatch's default case runs one fit.
void vector_fit_avx2(const VectorFitView* fits, int count) {
    run_kernel_fits<Kernel>(fits, count);
}

}  // namespace match
