#include "cycle_computation.h"

#include "rainflow.h"
#include "range_pairs.h"

namespace fsx {

EngineStatus computeCycles(const double* y, std::uint64_t n, const double* damageSwitch,
                           const double* b, const CycleRequest& request) {
    const EngineStatus length = checkSignalLength(n);
    if (length != EngineStatus::ok) return length;

    TurningPoints points = extractTurningPoints(y, static_cast<std::int32_t>(n));
    const bool rainflow = request.method == CountingMethod::rainflow;
    CycleTable table(rainflow ? rainflowCapacity(points.size) : rangePairCapacity(points.size));
    const float maxRange = rainflow ? countRainflowCycles(points, table, request.lists)
                                    : countRangePairs(points, table, request.lists);
    points = TurningPoints{};  // consumed; give the memory back before the bin pass
    if (request.meanMaxMin != nullptr) fillCycleMeanMaxMin(table, *request.meanMaxMin);

    setBinLimits(maxRange, request.bins);
    if (request.lists != nullptr && table.size > kMaxCycles) return EngineStatus::tooManyCycles;
    if (request.numCycles != nullptr) *request.numCycles = static_cast<double>(table.size);
    enterRangeBins(table, maxRange, request.bins);
    *request.damage = sumFatigueDamage(table, damageSwitch[0], b[0]);
    return EngineStatus::ok;
}

}  // namespace fsx
