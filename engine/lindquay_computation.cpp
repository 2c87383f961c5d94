#include "lindquay_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computeLindquay(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const LindquayOutputs& out) {
    const CycleLists lists{out.cycleAmp, out.cycleCount, nullptr};
    const MeanMaxMinLists extremes{out.cycleMean, out.cycleMax, out.cycleMin};
    return computeCycles(y, n, damageSwitch, b,
                         {CountingMethod::rainflow, &lists, &extremes, out.table.bins(),
                          out.numCycles, out.table.damage});
}

}  // namespace fsx
