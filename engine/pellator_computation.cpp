#include "pellator_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computePellator(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const PellatorOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, out.cycleMean};
    return computeCycles(y, n, damageSwitch, b,
                         {CountingMethod::rangePairs, &lists, nullptr, out.table.bins(),
                          out.numCycles, out.table.damage});
}

}  // namespace fsx
