#include "corvane_computation.h"

#include "rainflow.h"
#include "range_bins.h"

namespace fsx {

EngineStatus computeCorvane(const double* y, std::uint64_t n, const double* damageSwitch,
                            const double* b, const CorvaneOutputs& out) {
    const EngineStatus length = checkSignalLength(n);
    if (length != EngineStatus::ok) return length;

    const RangeBinStatistics bins{out.binLimits,  out.binCycles,    out.binAveAmp,
                                  out.binMaxAmp,  out.binMinMean,   out.binAveMean,
                                  out.binMaxMean, out.binMinValley, out.binMaxPeak};
    const CycleLists lists{out.cycleAmp, out.cycleCount, nullptr};

    TurningPoints points = extractTurningPoints(y, static_cast<std::int32_t>(n));
    CycleTable table(rainflowCapacity(points.size));
    const float maxRange = countRainflowCycles(points, table, &lists);
    setBinLimits(maxRange, bins);
    if (table.size > kMaxCycles) return EngineStatus::tooManyCycles;
    *out.numCycles = static_cast<double>(table.size);
    enterRangeBins(table, maxRange, bins);
    *out.damage = sumFatigueDamage(table, damageSwitch[0], b[0]);
    return EngineStatus::ok;
}

}  // namespace fsx
