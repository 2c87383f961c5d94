#include "rainflow.h"

#include <cmath>

namespace fsx {

namespace {

float rangeOf(float a, float b) { return std::fabs(a - b); }

}  // namespace

float countRainflowCycles(TurningPoints& points, CycleTable& table, const CycleLists* lists) {
    float* s = points.points.get();
    const std::int32_t count = points.size;
    float maxRange = 0.0f;
    // s[base..top] is the stack of unresolved points; it never overtakes the read position.
    std::int32_t base = 0;
    std::int32_t top = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        s[++top] = s[i];
        while (top - base >= 2) {
            const float x = rangeOf(s[top - 2], s[top - 1]);
            const float y = rangeOf(s[top - 1], s[top]);
            if (!(x <= y && x > 0.0f)) break;
            maxRange = x > maxRange ? x : maxRange;
            if (top - 2 == base) {
                // The range starts at the front of the sequence: a half cycle.
                table.push(s[base], s[base + 1], 0.5f);
                ++base;
            } else {
                table.push(s[top - 2], s[top - 1], 1.0f);
                s[top - 2] = s[top];
                top -= 2;
            }
        }
    }
    // The residue: every neighbouring pair of unequal points is a half cycle.
    for (std::int32_t p = base; p < top; ++p) {
        const float x = rangeOf(s[p], s[p + 1]);
        if (x > 0.0f) table.push(s[p], s[p + 1], 0.5f);
        maxRange = x > maxRange ? x : maxRange;
    }
    if (lists != nullptr) writeCycleLists(table, *lists);
    return maxRange;
}

}  // namespace fsx
