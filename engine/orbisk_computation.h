#pragma once

#include <cstdint>

#include "engine_status.h"

namespace fsx {

// Raw data pointers of the 8 outputs of the damage-only rainflow function, in output order;
// every array zero-filled on entry, lengths 15, 14 x 6, 1.
struct OrbiskOutputs {
    double* binLimits;
    double* binCycles;
    double* binAveAmp;
    double* binMaxAmp;
    double* binAveMean;
    double* binMinValley;
    double* binMaxPeak;
    double* damage;
};

// Rainflow counting into the bin table (without the mean extremes) and the damage sum only:
// no per-cycle lists and no cycle limit. Reads only damageSwitch[0] and b[0].
EngineStatus computeOrbisk(const double* y, std::uint64_t n, const double* damageSwitch,
                           const double* b, const OrbiskOutputs& out);

}  // namespace fsx
