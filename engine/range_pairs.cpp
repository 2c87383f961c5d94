#include "range_pairs.h"

#include <algorithm>
#include <cmath>

namespace fsx {

namespace {

float rangeOf(float a, float b) { return std::fabs(a - b); }

}  // namespace

void RangePairCounter::push(const float* points, std::int32_t count) {
    const std::size_t needed = static_cast<std::size_t>(top_ + 1) + static_cast<std::size_t>(count);
    if (stack_.size() < needed) stack_.resize(std::max(needed, 2 * stack_.size()));

    float* s = stack_.data();
    std::int32_t top = top_;
    float maxRange = maxRange_;
    // The table is checked where a record was added, and once per point.
    for (std::int32_t i = 0; i < count && !table_.full(); ++i) {
        s[++top] = points[i];
        while (top >= 2) {
            const float x = rangeOf(s[top - 2], s[top - 1]);
            const float y = rangeOf(s[top - 1], s[top]);
            if (x > y) break;  // a NaN range counts: the test does not hold
            maxRange = x > maxRange ? x : maxRange;
            table_.push(s[top - 2], s[top - 1], 1.0f);
            s[top - 2] = s[top];
            top -= 2;
            if (table_.full()) break;
        }
    }
    top_ = top;
    maxRange_ = maxRange;
}

float RangePairCounter::finish() {
    const float* s = stack_.data();
    for (std::int32_t k = top_; k >= 2 && !table_.full(); k -= 2) {
        const float x = rangeOf(s[k], s[k - 1]);
        maxRange_ = x > maxRange_ ? x : maxRange_;
        table_.push(s[k], s[k - 1], 1.0f);
    }
    top_ = -1;  // the tail is counted; what remains is never counted
    return maxRange_;
}

}  // namespace fsx
