#include "corvane_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computeCorvane(const double* y, std::uint64_t n, const double* damageSwitch,
                            const double* b, const CorvaneOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, nullptr};
    return computeCycles(y, n, damageSwitch, b,
                         {CountingMethod::rainflow, &lists, nullptr, out.table.bins(),
                          out.numCycles, out.table.damage});
}

}  // namespace fsx
