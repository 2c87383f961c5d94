#pragma once

#include "range_bins.h"

namespace fsx {

// The first ten outputs of every function with per-cycle lists, in output order: the 15 bin
// limits, the eight 14-entry per-bin statistics and the damage sum.
struct BinTableOutputs {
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

    RangeBinStatistics bins() const {
        return {binLimits,  binCycles,  binAveAmp,    binMaxAmp, binMinMean,
                binAveMean, binMaxMean, binMinValley, binMaxPeak};
    }
};

}  // namespace fsx
