#include "cycle_mean_max_min.h"

namespace fsx {

void fillCycleMeanMaxMin(const CycleTable& table, const MeanMaxMinLists& lists) {
    const std::int32_t listed = table.size < kMaxCycles ? table.size : kMaxCycles;
    for (std::int32_t i = 0; i < listed; ++i) {
        const double from = table.records[i].from;
        const double to = table.records[i].to;
        lists.cycleMean[i] = (from + to) * 0.5;
        lists.cycleMax[i] = from > to ? from : to;
        lists.cycleMin[i] = to > from ? from : to;
    }
}

}  // namespace fsx
