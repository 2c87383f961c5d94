#pragma once

#include "cycle_table.h"

namespace fsx {

// The three extra per-cycle lists of the mean-max-min function, kMaxCycles doubles each.
struct MeanMaxMinLists {
    double* cycleMean;
    double* cycleMax;
    double* cycleMin;
};

// Writes the mean, maximum and minimum of every record below kMaxCycles, from the double
// values of its turning points; touches nothing else.
void fillCycleMeanMaxMin(const CycleTable& table, const MeanMaxMinLists& lists);

}  // namespace fsx
