#pragma once

#include <cstdint>
#include <vector>

#include "cycle_table.h"

namespace fsx {

// The most records range-pair counting can produce from T turning points.
constexpr std::int32_t rangePairCapacity(std::int32_t turningPoints) { return turningPoints / 2; }

// Range-pair counting of turning points that arrive in batches, into a table with room for
// rangePairCapacity(T) records. Every record is a full cycle; its range can be 0.
//
// The points wait on a stack and only the window ending at the newest point is examined,
// which gives the records of scanning from the front after every count. When the input ends
// with three or more points left, every window has failed, so their ranges strictly
// decrease; scanning the reversed sequence then counts its first window each time, so the
// remaining pairs are taken from the end backwards without reversing anything. Counting
// stops once the table is full.
class RangePairCounter {
  public:
    explicit RangePairCounter(CycleTable& table) : table_(table) {}

    void push(const float* points, std::int32_t count);

    // Counts the reversed tail and returns maxRange (0 when nothing was counted).
    float finish();

  private:
    CycleTable& table_;
    std::vector<float> stack_;  // stack_[0..top_] are the waiting points
    std::int32_t top_ = -1;
    float maxRange_ = 0.0f;
};

}  // namespace fsx
