#include <immintrin.h>

#include <array>

#include "turning_point_scan.h"

namespace fsx {

namespace {

static_assert(sizeof(Point<double>) == 16, "a point is a value and an index, 16 bytes");

// For each mask of four lanes, the 32-bit lane permutation that packs the chosen 64-bit
// lanes to the front, in order.
constexpr std::array<std::array<int, 8>, 16> compressTable() {
    std::array<std::array<int, 8>, 16> t{};
    for (int mask = 0; mask < 16; ++mask) {
        int out = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if ((mask >> lane) & 1) {
                t[mask][2 * out] = 2 * lane;
                t[mask][2 * out + 1] = 2 * lane + 1;
                ++out;
            }
        }
        for (; out < 4; ++out) t[mask][2 * out] = t[mask][2 * out + 1] = 0;
    }
    return t;
}

constexpr std::array<std::array<int, 8>, 16> kCompress = compressTable();

}  // namespace

bool vectorScanAvailable() { return __builtin_cpu_supports("avx2") != 0; }

__attribute__((target("avx2"))) std::size_t scanVector(const double* x, std::int64_t k,
                                                       std::int64_t stop, std::int64_t first,
                                                       Point<double>* batch, std::size_t m,
                                                       ScanState<double>& state) {
    ScanState<double> s = state;  // kept apart from the batch, which it could alias
    const __m256d zero = _mm256_setzero_pd();
    __m256i places =
        _mm256_add_epi64(_mm256_set1_epi64x(first + k - 1), _mm256_set_epi64x(3, 2, 1, 0));
    const __m256i four = _mm256_set1_epi64x(4);
    for (; k + 4 <= stop; k += 4) {
        prefetchAhead(x + k);
        const __m256d before = _mm256_loadu_pd(x + k - 1);
        const __m256d d = _mm256_sub_pd(_mm256_loadu_pd(x + k), before);
        const int up = _mm256_movemask_pd(_mm256_cmp_pd(d, zero, _CMP_GT_OQ));
        const int down = _mm256_movemask_pd(_mm256_cmp_pd(d, zero, _CMP_LT_OQ));
        if ((up | down) != 0xF) {
            // A flat step or a NaN: the scalar steps decide across it.
            m = scanScalar(x, k, k + 4, first, batch, m, s);
            places = _mm256_add_epi64(places, four);
            continue;
        }
        // Every difference is non-zero, so each lane's previous sign is its left neighbour's,
        // and lane 0's the carried one; a reversal at lane i keeps the sample before it, which
        // for lane 0 is the carried candidate.
        const int upBefore = (up << 1) | (s.dir > 0 ? 1 : 0);
        const int downBefore = (down << 1) | (s.dir < 0 ? 1 : 0);
        const int reversals = ((up & downBefore) | (down & upBefore)) & 0xF;
        const __m256d values = _mm256_blend_pd(before, _mm256_set1_pd(s.cand.value), 1);
        const __m256i indices = _mm256_blend_epi32(places, _mm256_set1_epi64x(s.cand.index), 3);
        const __m256i order =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCompress[reversals].data()));
        const __m256d v =
            _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(values), order));
        const __m256d i = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(indices, order));
        const __m256d lo = _mm256_unpacklo_pd(v, i);  // v0 i0 v2 i2
        const __m256d hi = _mm256_unpackhi_pd(v, i);  // v1 i1 v3 i3
        double* out = reinterpret_cast<double*>(batch + m);
        _mm256_storeu_pd(out, _mm256_permute2f128_pd(lo, hi, 0x20));
        _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
        m += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(reversals)));
        // The group ends on a move: its last sample is the candidate.
        s.prev = x[k + 3];
        s.dir = (up & 8) ? 1 : -1;
        s.cand = Point<double>{x[k + 3], first + k + 3};
        places = _mm256_add_epi64(places, four);
    }
    m = scanScalar(x, k, stop, first, batch, m, s);
    state = s;
    return m;
}

}  // namespace fsx
