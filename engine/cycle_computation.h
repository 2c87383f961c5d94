#pragma once

#include <cstdint>

#include "cycle_mean_max_min.h"
#include "cycle_table.h"
#include "engine_status.h"
#include "range_bins.h"

namespace fsx {

enum class CountingMethod { rainflow, rangePairs };

// What one cycle-counting function asks of the engine. Every array is zero-filled on entry.
struct CycleRequest {
    CountingMethod method;
    const CycleLists* lists;            // null: no per-cycle lists, and then no cycle limit
    const MeanMaxMinLists* meanMaxMin;  // null unless the mean, max and min lists are wanted
    RangeBinStatistics bins;
    double* numCycles;  // null: the record count is not returned
    double* damage;
};

// The common road of every cycle-counting function: turning points, counting, bin limits,
// the cycle limit (when there are lists), the record count, the bins and the damage sum.
// Reads only damageSwitch[0] and b[0], and neither before the counting is done.
// Releases its working memory before it returns, also on a failed status.
EngineStatus computeCycles(const double* y, std::uint64_t n, const double* damageSwitch,
                           const double* b, const CycleRequest& request);

}  // namespace fsx
