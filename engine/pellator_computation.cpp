#include "pellator_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computePellator(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const PellatorOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, out.cycleMean};
    const CycleRequest request{
        CountingMethod::rangePairs,
        &lists,
        nullptr,
        {out.binLimits, out.binCycles, out.binAveAmp, out.binMaxAmp, out.binMinMean, out.binAveMean,
         out.binMaxMean, out.binMinValley, out.binMaxPeak},
        out.numCycles,
        out.damage};
    return computeCycles(y, n, damageSwitch, b, request);
}

}  // namespace fsx
