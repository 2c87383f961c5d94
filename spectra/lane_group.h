#pragma once

#include <cstdint>

#include "sdof_coefficients.h"

namespace fsx {

// The filters that one thread runs together over a block of samples: two AVX2 vectors.
inline constexpr int kGroupLanes = 8;

// The state a group carries from one block to the next. Lanes past `lanes` are idle.
struct LaneGroup {
    int lanes = 0;
    double b0[kGroupLanes] = {}, b1[kGroupLanes] = {}, b2[kGroupLanes] = {};
    double a1[kGroupLanes] = {}, a2[kGroupLanes] = {};
    double r1[kGroupLanes] = {}, r2[kGroupLanes] = {};
    double peak[kGroupLanes] = {};  // the largest |response| so far

    LaneGroup(const SdofFilter* filters, int count);
};

// Runs the group over samples [begin, end) of the channel y (the input history is read back
// from y, so begin > 0 continues the previous block), writing the response of lane i at
// sample k to out[(k - begin) * kGroupLanes + i]. Every lane does the scalar recurrence's
// operations in its order.
void runGroupScalar(LaneGroup& g, const double* y, std::int64_t begin, std::int64_t end,
                    double* out);

// The same in AVX2 lanes; call only when cpuHasAvx2() holds.
void runGroupAvx2(LaneGroup& g, const double* y, std::int64_t begin, std::int64_t end,
                  double* out);

}  // namespace fsx
