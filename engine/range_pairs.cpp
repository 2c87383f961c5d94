#include "range_pairs.h"

#include <cmath>

namespace fsx {

namespace {

float rangeOf(float a, float b) { return std::fabs(a - b); }

}  // namespace

float countRangePairs(TurningPoints& points, CycleTable& table, const CycleLists* lists) {
    float* s = points.points.get();
    const std::int32_t count = points.size;
    float maxRange = 0.0f;
    std::int32_t top = -1;  // s[0..top] is the stack; it never overtakes the read position
    for (std::int32_t i = 0; i < count; ++i) {
        s[++top] = s[i];
        while (top >= 2) {
            const float x = rangeOf(s[top - 2], s[top - 1]);
            const float y = rangeOf(s[top - 1], s[top]);
            if (x > y) break;  // a NaN range counts: the test does not hold
            maxRange = x > maxRange ? x : maxRange;
            table.push(s[top - 2], s[top - 1], 1.0f);
            s[top - 2] = s[top];
            top -= 2;
        }
    }
    // The reversed tail: pairs from the end, while three or more points remain.
    for (std::int32_t k = top; k >= 2; k -= 2) {
        const float x = rangeOf(s[k], s[k - 1]);
        maxRange = x > maxRange ? x : maxRange;
        table.push(s[k], s[k - 1], 1.0f);
    }
    if (lists != nullptr) writeCycleLists(table, *lists);
    return maxRange;
}

}  // namespace fsx
