#pragma once

#include <cstdint>

#include "cycle_table.h"
#include "turning_points.h"

namespace fsx {

// The most records rainflow counting can produce from T turning points.
constexpr std::int32_t rainflowCapacity(std::int32_t turningPoints) {
    return turningPoints > 1 ? turningPoints - 1 : 0;
}

// Rainflow-counts the turning points into the table (which must have room for
// rainflowCapacity(points.size) records) and, when lists is given, into the per-cycle
// lists. Consumes the points: they are used as the counting stack. Returns maxRange, the
// largest counted range (0 when nothing was counted).
//
// The stack form gives the same records in the same order as scanning from the front and
// restarting there after every count: the windows below a count are unchanged and had
// failed, so only the window ending at the newest point can count.
float countRainflowCycles(TurningPoints& points, CycleTable& table, const CycleLists* lists);

}  // namespace fsx
