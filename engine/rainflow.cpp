#include "rainflow.h"

#include <algorithm>
#include <cmath>

namespace fsx {

namespace {

float rangeOf(float a, float b) { return std::fabs(a - b); }

}  // namespace

void RainflowCounter::push(const float* points, std::int32_t count) {
    // Half cycles raise the bottom; once the dead part outweighs the live one, drop it.
    if (base_ > 0 && base_ >= top_ - base_ + 1) {
        std::copy(stack_.begin() + base_, stack_.begin() + top_ + 1, stack_.begin());
        top_ -= base_;
        base_ = 0;
    }
    const std::size_t needed = static_cast<std::size_t>(top_ + 1) + static_cast<std::size_t>(count);
    if (stack_.size() < needed) stack_.resize(std::max(needed, 2 * stack_.size()));

    float* s = stack_.data();
    std::int32_t base = base_;
    std::int32_t top = top_;
    float maxRange = maxRange_;
    // The table is checked where a record was added, and once per point.
    for (std::int32_t i = 0; i < count && !table_.full(); ++i) {
        s[++top] = points[i];
        while (top - base >= 2) {
            const float x = rangeOf(s[top - 2], s[top - 1]);
            const float y = rangeOf(s[top - 1], s[top]);
            if (!(x <= y && x > 0.0f)) break;
            maxRange = x > maxRange ? x : maxRange;
            if (top - 2 == base) {
                table_.push(s[base], s[base + 1], 0.5f);
                ++base;
            } else {
                table_.push(s[top - 2], s[top - 1], 1.0f);
                s[top - 2] = s[top];
                top -= 2;
            }
            if (table_.full()) break;
        }
    }
    base_ = base;
    top_ = top;
    maxRange_ = maxRange;
}

float RainflowCounter::finish() {
    const float* s = stack_.data();
    for (std::int32_t p = base_; p < top_ && !table_.full(); ++p) {
        const float x = rangeOf(s[p], s[p + 1]);
        if (x > 0.0f) table_.push(s[p], s[p + 1], 0.5f);
        maxRange_ = x > maxRange_ ? x : maxRange_;
    }
    base_ = top_ + 1;  // the residue is counted
    return maxRange_;
}

}  // namespace fsx
