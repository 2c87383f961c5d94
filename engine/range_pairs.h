#pragma once

#include <cstdint>

#include "cycle_table.h"
#include "turning_points.h"

namespace fsx {

// The most records range-pair counting can produce from T turning points.
constexpr std::int32_t rangePairCapacity(std::int32_t turningPoints) { return turningPoints / 2; }

// Range-pair counts the turning points into the table (room for rangePairCapacity records)
// and, when lists is given, into the per-cycle lists (amplitude, count, mean). Every record
// is a full cycle; its range can be 0. Consumes the points. Returns maxRange.
//
// Counting uses the points as a stack and examines only the window ending at the newest
// point, which gives the records of scanning from the front after every count. When the
// input ends with three or more points left, every window has failed, so their ranges
// strictly decrease; scanning the reversed sequence then counts its first window each time,
// so the remaining pairs are taken from the end backwards without reversing anything.
float countRangePairs(TurningPoints& points, CycleTable& table, const CycleLists* lists);

}  // namespace fsx
