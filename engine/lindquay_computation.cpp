#include "lindquay_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computeLindquay(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const LindquayOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, nullptr};
    const MeanMaxMinLists extremes{out.cycleMean, out.cycleMax, out.cycleMin};
    const CycleRequest request{
        CountingMethod::rainflow,
        &lists,
        &extremes,
        {out.binLimits, out.binCycles, out.binAveAmp, out.binMaxAmp, out.binMinMean, out.binAveMean,
         out.binMaxMean, out.binMinValley, out.binMaxPeak},
        out.numCycles,
        out.damage};
    return computeCycles(y, n, damageSwitch, b, request);
}

}  // namespace fsx
