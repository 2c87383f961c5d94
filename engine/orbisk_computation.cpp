#include "orbisk_computation.h"

#include "cycle_computation.h"

namespace fsx {

EngineStatus computeOrbisk(const double* y, std::uint64_t n, const double* damageSwitch,
                           const double* b, const OrbiskOutputs& out) {
    const CycleRequest request{CountingMethod::rainflow,
                               nullptr,
                               nullptr,
                               {out.binLimits, out.binCycles, out.binAveAmp, out.binMaxAmp, nullptr,
                                out.binAveMean, nullptr, out.binMinValley, out.binMaxPeak},
                               nullptr,
                               out.damage};
    return computeCycles(y, n, damageSwitch, b, request);
}

}  // namespace fsx
