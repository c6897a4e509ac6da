// The fitted-neighbour scan for AVX-512 (F, DQ, BW, VL).
#include "energy/neighbour_scan_kernels.h"
#include "fitting/avx512_intrinsics.h"

namespace match {
namespace {

constexpr double kNone = 1000000.0;  // the reference's starting distance

// The lowest id of the lanes whose distance is the least; -1 when none is
// below the starting distance (without a branch: positions at the edge of
// a template lack a neighbour on some side, and which do is the data's).
int32_t first_nearest(__m512d best, __m256i id) {
    const double least = _mm512_reduce_min_pd(best);
    const __mmask8 at = _mm512_cmp_pd_mask(best, _mm512_set1_pd(least), _CMP_EQ_OQ);
    const __m256i ids = _mm256_mask_mov_epi32(_mm256_set1_epi32(0x7FFFFFFF), at, id);
    const __m128i half =
        _mm_min_epi32(_mm256_castsi256_si128(ids), _mm256_extracti128_si256(ids, 1));
    const __m128i quarter = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
    const int32_t first =
        _mm_cvtsi128_si32(_mm_min_epi32(quarter, _mm_shuffle_epi32(quarter, 0xB1)));
    return first | -static_cast<int32_t>(!(least < kNone));
}

}  // namespace

void neighbour_scan_avx512(const NeighbourScanView& v) {
    const __m512d none = _mm512_set1_pd(kNone), reach = _mm512_set1_pd(100.0);
    const __m512d zero = _mm512_setzero_pd();
    const __m256i step = _mm256_set1_epi32(kScanLanes);
    for (int p = 0; p < v.positions; ++p) {
        const __m512d px = _mm512_set1_pd(v.x[p]), py = _mm512_set1_pd(v.y[p]);
        __m512d best[4] = {none, none, none, none};
        __m256i id[4] = {};
        __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        for (int b = 0; b < v.blocks; ++b) {
            const int at = kScanLanes * b;
            // Differences rounded to float, as the reference stores them.
            const __m512d x =
                _mm512_cvtps_pd(_mm512_cvtpd_ps(_mm512_sub_pd(_mm512_loadu_pd(v.x + at), px)));
            const __m512d y =
                _mm512_cvtps_pd(_mm512_cvtpd_ps(_mm512_sub_pd(_mm512_loadu_pd(v.y + at), py)));
            const __m512d square = _mm512_add_pd(_mm512_mul_pd(x, x), _mm512_mul_pd(y, y));
            const __mmask8 near = _mm512_cmp_pd_mask(square, reach, _CMP_NGT_UQ);
            const __m512d dist = _mm512_cvtps_pd(_mm512_cvtpd_ps(square));
            const __mmask8 side[4] = {_mm512_mask_cmp_pd_mask(near, y, zero, _CMP_LT_OQ),
                                      _mm512_mask_cmp_pd_mask(near, y, zero, _CMP_GT_OQ),
                                      _mm512_mask_cmp_pd_mask(near, x, zero, _CMP_LT_OQ),
                                      _mm512_mask_cmp_pd_mask(near, x, zero, _CMP_GT_OQ)};
            for (int d = 0; d < 4; ++d) {
                const __mmask8 nearer = _mm512_mask_cmp_pd_mask(side[d], dist, best[d], _CMP_LT_OQ);
                best[d] = _mm512_mask_mov_pd(best[d], nearer, dist);
                id[d] = _mm256_mask_mov_epi32(id[d], nearer, lane);
            }
            lane = _mm256_add_epi32(lane, step);
        }
        for (int d = 0; d < 4; ++d) v.nearest[4 * p + d] = first_nearest(best[d], id[d]);
    }
}

}  // namespace match
