#include "cycle_table.h"

#include "prefetch.h"

namespace fsx {

void writeCycleLists(const CycleTable& table, const CycleLists& lists) {
    const std::int32_t listed = table.size < kMaxCycles ? table.size : kMaxCycles;
    for (std::int32_t i = 0; i < listed; ++i) {
        const CycleRecord& r = table.records[i];
        prefetchAhead(&r);
        lists.cycleAmp[i] = 0.5 * r.range();
        lists.cycleCount[i] = r.count;
        if (lists.cycleMean != nullptr) lists.cycleMean[i] = r.mean();
    }
}

}  // namespace fsx
