#include "corvane_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computeCorvane(const double* y, std::uint64_t n, const double* damageSwitch,
                            const double* b, const CorvaneOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, nullptr};
    const CycleRequest request{
        CountingMethod::rainflow,
        &lists,
        nullptr,
        {out.binLimits, out.binCycles, out.binAveAmp, out.binMaxAmp, out.binMinMean, out.binAveMean,
         out.binMaxMean, out.binMinValley, out.binMaxPeak},
        out.numCycles,
        out.damage};
    return computeCycles(y, n, damageSwitch, b, request);
}

}  // namespace fsx
