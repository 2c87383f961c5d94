#pragma once

#include <cstdint>

#include "engine_status.h"

namespace fsx {

// Raw data pointers of the 14 outputs of the range-pair function, in output order; every
// array zero-filled on entry, lengths 15, 14 x 8, 1, kMaxCycles x 3, 1.
struct PellatorOutputs {
    double* binLimits;
    double* binCycles;
    double* binAveAmp;
    double* binMaxAmp;
    double* binMinMean;
    double* binAveMean;
    double* binMaxMean;
    double* binMinValley;
    double* binMaxPeak;
    double* damage;
    double* cycleAmp;
    double* cycleCount;
    double* cycleMean;
    double* numCycles;
};

// Range-pair counts the n samples of y into the bin table, damage sum and three per-cycle
// lists. Reads only damageSwitch[0] and b[0]. Fails with tooManyCycles above kMaxCycles.
EngineStatus computePellator(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const PellatorOutputs& out);

}  // namespace fsx
