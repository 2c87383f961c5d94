#pragma once

#include <cstdint>

#include "bin_table_outputs.h"
#include "engine_status.h"

namespace fsx {

// Raw data pointers of the 13 outputs of the basic rainflow function, in output order.
// Every array is zero-filled on entry (host-created), with the lengths 15, 14 x 8, 1,
// kMaxCycles, kMaxCycles, 1.
struct CorvaneOutputs {
    BinTableOutputs table;  // outputs 1 to 10
    double* cycleAmp;
    double* cycleCount;
    double* numCycles;
};

// Rainflow-counts the n samples of y into the bin table, damage sum and per-cycle lists.
// Reads only damageSwitch[0] and b[0]. Releases its working memory before it returns,
// also when it reports tooManyCycles.
EngineStatus computeCorvane(const double* y, std::uint64_t n, const double* damageSwitch,
                            const double* b, const CorvaneOutputs& out);

}  // namespace fsx
