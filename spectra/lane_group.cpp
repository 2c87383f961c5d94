#include "lane_group.h"

#include <immintrin.h>

#include <cmath>

namespace fsx {

LaneGroup::LaneGroup(const SdofFilter* filters, int count) : lanes(count) {
    for (int i = 0; i < count; ++i) {
        b0[i] = filters[i].b0;
        b1[i] = filters[i].b1;
        b2[i] = filters[i].b2;
        a1[i] = filters[i].a1;
        a2[i] = filters[i].a2;
    }
}

void runGroupScalar(LaneGroup& g, const double* y, std::int64_t begin, std::int64_t end,
                    double* out) {
    for (int i = 0; i < g.lanes; ++i) {
        const double b0 = g.b0[i], b1 = g.b1[i], b2 = g.b2[i], a1 = g.a1[i], a2 = g.a2[i];
        double r1 = g.r1[i], r2 = g.r2[i], peak = g.peak[i];
        double x1 = begin > 0 ? y[begin - 1] : 0.0;
        double x2 = begin > 1 ? y[begin - 2] : 0.0;
        double* o = out + i;
        for (std::int64_t k = begin; k < end; ++k, o += kGroupLanes) {
            const double x = y[k];
            const double r = (((b0 * x + b1 * x1) + b2 * x2) + a1 * r1) + a2 * r2;
            const double magnitude = std::fabs(r);
            if (magnitude > peak) peak = magnitude;
            *o = r;
            x2 = x1;
            x1 = x;
            r2 = r1;
            r1 = r;
        }
        g.r1[i] = r1;
        g.r2[i] = r2;
        g.peak[i] = peak;
    }
}

namespace {

struct Vector {
    __m256d b0, b1, b2, a1, a2, r1, r2, peak;
};

__attribute__((target("avx2"))) inline Vector loadVector(const LaneGroup& g, int at) {
    return {_mm256_loadu_pd(g.b0 + at), _mm256_loadu_pd(g.b1 + at), _mm256_loadu_pd(g.b2 + at),
            _mm256_loadu_pd(g.a1 + at), _mm256_loadu_pd(g.a2 + at), _mm256_loadu_pd(g.r1 + at),
            _mm256_loadu_pd(g.r2 + at), _mm256_loadu_pd(g.peak + at)};
}

__attribute__((target("avx2"))) inline void storeVector(LaneGroup& g, int at, const Vector& v) {
    _mm256_storeu_pd(g.r1 + at, v.r1);
    _mm256_storeu_pd(g.r2 + at, v.r2);
    _mm256_storeu_pd(g.peak + at, v.peak);
}

// One sample for four filters, as the scalar loop. MAXPD(a, b) is a > b ? a : b: with the
// new |r| as a it is "if |r| > peak, peak = |r|".
__attribute__((target("avx2"))) inline __m256d step(Vector& v, __m256d x, __m256d x1,
                                                   __m256d x2) {
    __m256d r = _mm256_mul_pd(v.b0, x);
    r = _mm256_add_pd(r, _mm256_mul_pd(v.b1, x1));
    r = _mm256_add_pd(r, _mm256_mul_pd(v.b2, x2));
    r = _mm256_add_pd(r, _mm256_mul_pd(v.a1, v.r1));
    r = _mm256_add_pd(r, _mm256_mul_pd(v.a2, v.r2));
    const __m256d magnitude =
        _mm256_and_pd(r, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
    v.peak = _mm256_max_pd(magnitude, v.peak);
    v.r2 = v.r1;
    v.r1 = r;
    return r;
}

}  // namespace

__attribute__((target("avx2"))) void runGroupAvx2(LaneGroup& g, const double* y,
                                                  std::int64_t begin, std::int64_t end,
                                                  double* out) {
    // Idle lanes run on zero coefficients and their output is never read.
    Vector lo = loadVector(g, 0);
    Vector hi = loadVector(g, 4);
    __m256d x1 = _mm256_set1_pd(begin > 0 ? y[begin - 1] : 0.0);
    __m256d x2 = _mm256_set1_pd(begin > 1 ? y[begin - 2] : 0.0);
    for (std::int64_t k = begin; k < end; ++k, out += kGroupLanes) {
        const __m256d x = _mm256_broadcast_sd(y + k);
        _mm256_storeu_pd(out, step(lo, x, x1, x2));
        _mm256_storeu_pd(out + 4, step(hi, x, x1, x2));
        x2 = x1;
        x1 = x;
    }
    storeVector(g, 0, lo);
    storeVector(g, 4, hi);
}

}  // namespace fsx
