#pragma once

#include <cstdint>

#include "bin_table_outputs.h"
#include "engine_status.h"

namespace fsx {

// Raw data pointers of the 14 outputs of the range-pair function, in output order; every
// array zero-filled on entry, lengths 15, 14 x 8, 1, kMaxCycles x 3, 1.
struct PellatorOutputs {
    BinTableOutputs table;  // outputs 1 to 10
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
