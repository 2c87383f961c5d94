#pragma once

#include <cstdint>
#include <vector>

#include "cycle_table.h"

namespace fsx {

// The most records rainflow counting can produce from T turning points.
constexpr std::int32_t rainflowCapacity(std::int32_t turningPoints) {
    return turningPoints > 1 ? turningPoints - 1 : 0;
}

// Rainflow counting of turning points that arrive in batches, into a table with room for
// rainflowCapacity(T) records.
//
// The points wait on a stack, and only the window ending at the newest point is examined:
// after a count, the windows below it are unchanged and had failed, so this gives the same
// records in the same order as scanning from the front and restarting there after every
// count. A count at the bottom of the stack is a half cycle and raises the bottom instead
// of shifting the stack. Counting stops once the table is full; the points not yet taken
// are then never counted.
class RainflowCounter {
  public:
    explicit RainflowCounter(CycleTable& table) : table_(table) {}

    void push(const float* points, std::int32_t count);

    // Counts the residue (every neighbouring pair of unequal points, a half cycle) and
    // returns maxRange (0 when nothing was counted).
    float finish();

  private:
    CycleTable& table_;
    std::vector<float> stack_;  // stack_[base_..top_] are the waiting points
    std::int32_t base_ = 0;
    std::int32_t top_ = -1;
    float maxRange_ = 0.0f;
};

}  // namespace fsx
