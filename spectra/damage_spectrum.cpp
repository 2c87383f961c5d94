#include "damage_spectrum.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "avx2_filters.h"
#include "cycle_stream.h"
#include "fp_mode.h"
#include "lane_group.h"
#include "thread_team.h"

namespace fsx {

namespace {

// Samples per block: the group's responses (8 lanes) and one lane's copy stay in L2.
constexpr std::int64_t kDefaultBlockSamples = 2048;

// The damage of one response, summed cycle by cycle in counting order.
struct DamageSink {
    double exponent = 0;
    const MinerRule* miner = nullptr;
    double sum = 0;

    void operator()(const Cycle& c) {
        const double range = std::fabs(c.from - c.to);
        if (miner != nullptr) {
            sum += miner->damage(c.count, range, (c.from + c.to) * 0.5);
        } else {
            sum += c.count * std::pow(0.5 * range, exponent);
        }
    }
};

// What one thread owns while it runs its groups.
struct ThreadBuffers {
    std::vector<double> responses;  // a block of the group's responses, sample by sample
    std::vector<double> lane;       // one lane's block, as its counter reads it

    explicit ThreadBuffers(std::int64_t block)
        : responses(static_cast<std::size_t>(block * kGroupLanes)),
          lane(static_cast<std::size_t>(block)) {}
};

// One group of up to eight filters over one channel, block by block: each lane's block of
// responses goes to that lane's counter, so no response longer than a block exists.
void runUnit(const SpectrumJob& job, const MinerRule* miner, bool lanes, std::int64_t block,
             std::int64_t channel, std::int64_t firstFilter, ThreadBuffers& buffers) {
    const int count =
        static_cast<int>(std::min<std::int64_t>(kGroupLanes, job.filterCount - firstFilter));
    LaneGroup group(job.filters + firstFilter, count);
    CountOptions options;
    options.gate = job.gate;
    DamageSink sinks[kGroupLanes];
    std::vector<CycleStream<DamageSink>> counters;
    counters.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        sinks[i].exponent = job.exponent;
        sinks[i].miner = miner;
        counters.emplace_back(options, sinks[i]);
    }
    const double* y = job.y + channel * job.samples;
    double* responses = buffers.responses.data();
    double* lane = buffers.lane.data();
    for (std::int64_t begin = 0; begin < job.samples; begin += block) {
        const std::int64_t end = std::min(job.samples, begin + block);
        if (lanes) {
            runGroupAvx2(group, y, begin, end, responses);
        } else {
            runGroupScalar(group, y, begin, end, responses);
        }
        const std::int64_t n = end - begin;
        for (int i = 0; i < count; ++i) {
            for (std::int64_t k = 0; k < n; ++k) lane[k] = responses[k * kGroupLanes + i];
            counters[static_cast<std::size_t>(i)].push(lane, n);
        }
    }
    const std::int64_t at = channel * job.filterCount + firstFilter;
    for (int i = 0; i < count; ++i) {
        counters[static_cast<std::size_t>(i)].finish();
        job.fds[at + i] = sinks[i].sum;
        job.ers[at + i] = group.peak[i];
    }
}

}  // namespace

SpectrumStatus computeDamageSpectrum(const SpectrumJob& job) {
    if (job.filterCount <= 0 || job.channels <= 0) return SpectrumStatus::ok;
    const bool lanes = job.path == KernelPath::fastest && cpuHasAvx2();
    const std::int64_t block = job.blockSamples > 0 ? job.blockSamples : kDefaultBlockSamples;
    const std::int64_t groups = (job.filterCount + kGroupLanes - 1) / kGroupLanes;
    const std::int64_t units = groups * job.channels;
    const int team = startableTeam(teamForWork(static_cast<std::uint64_t>(units)));
    const FpMode caller = FpMode::ofThisThread();
    std::unique_ptr<MinerRule> miner;
    try {
        if (job.curve != nullptr) miner = std::make_unique<MinerRule>(*job.curve);
    } catch (const std::bad_alloc&) {
        return SpectrumStatus::outOfMemory;
    }
    std::atomic<bool> outOfMemory{false};
#pragma omp parallel num_threads(team) default(none) \
    shared(job, lanes, block, groups, units, caller, miner, outOfMemory)
    {
        const ScopedFpMode mode(caller);
        // No exception may leave the region: a thread that runs out of memory says so and
        // the others stop at their next unit.
        try {
            ThreadBuffers buffers(block);
#pragma omp for schedule(static)
            for (std::int64_t u = 0; u < units; ++u) {
                if (outOfMemory.load(std::memory_order_relaxed)) continue;
                try {
                    runUnit(job, miner.get(), lanes, block, u / groups, (u % groups) * kGroupLanes,
                            buffers);
                } catch (const std::bad_alloc&) {
                    outOfMemory.store(true, std::memory_order_relaxed);
                } catch (const std::length_error&) {
                    outOfMemory.store(true, std::memory_order_relaxed);
                }
            }
        } catch (const std::bad_alloc&) {
            outOfMemory.store(true, std::memory_order_relaxed);
        }
    }
    return outOfMemory.load() ? SpectrumStatus::outOfMemory : SpectrumStatus::ok;
}

}  // namespace fsx
