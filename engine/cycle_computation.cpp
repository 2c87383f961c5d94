#include "cycle_computation.h"

#include "rainflow.h"
#include "range_pairs.h"

namespace fsx {

namespace {

// Turning points are taken a cache-sized batch at a time and counted at once, so they are
// never stored for the whole signal.
constexpr std::int32_t kBatch = 2048;

template <typename Counter>
float countBatches(const double* y, std::int32_t n, CycleTable& table, const CycleLists* lists) {
    TurningPointScanner scanner(y, n);
    Counter counter(table);
    float batch[kBatch];
    for (std::int32_t k; (k = scanner.next(batch, kBatch)) > 0;) counter.push(batch, k);
    return counter.finish(lists);
}

}  // namespace

EngineStatus computeCycles(const double* y, std::uint64_t n, const double* damageSwitch,
                           const double* b, const CycleRequest& request) {
    const EngineStatus length = checkSignalLength(n);
    if (length != EngineStatus::ok) return length;

    const auto samples = static_cast<std::int32_t>(n);
    const bool rainflow = request.method == CountingMethod::rainflow;
    // At most n turning points arise (n >= 2; one sample gives two equal points, no record).
    CycleTable table(rainflow ? rainflowCapacity(samples) : rangePairCapacity(samples));
    const float maxRange = rainflow
                               ? countBatches<RainflowCounter>(y, samples, table, request.lists)
                               : countBatches<RangePairCounter>(y, samples, table, request.lists);
    if (request.meanMaxMin != nullptr) fillCycleMeanMaxMin(table, *request.meanMaxMin);

    setBinLimits(maxRange, request.bins);
    if (request.lists != nullptr && table.size > kMaxCycles) return EngineStatus::tooManyCycles;
    if (request.numCycles != nullptr) *request.numCycles = static_cast<double>(table.size);
    enterRangeBins(table, maxRange, request.bins);
    *request.damage = sumFatigueDamage(table, damageSwitch[0], b[0]);
    return EngineStatus::ok;
}

}  // namespace fsx
