#pragma once

#include <cstdint>

#include "bin_table_outputs.h"
#include "engine_status.h"

namespace fsx {

// Raw data pointers of the 16 outputs of the mean-max-min rainflow function, in output
// order; every array zero-filled on entry, lengths 15, 14 x 8, 1, kMaxCycles x 5, 1.
struct LindquayOutputs {
    BinTableOutputs table;  // outputs 1 to 10
    double* cycleAmp;
    double* cycleCount;
    double* cycleMean;
    double* cycleMax;
    double* cycleMin;
    double* numCycles;
};

// Rainflow counting as the basic function, plus the mean, maximum and minimum of every
// record. Reads only damageSwitch[0] and b[0]. Fails with tooManyCycles above kMaxCycles.
EngineStatus computeLindquay(const double* y, std::uint64_t n, const double* damageSwitch,
                             const double* b, const LindquayOutputs& out);

}  // namespace fsx
