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

// Samples per block: the candidates of eight lanes stay in L2.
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

// What one thread owns while it runs its groups: a block of a group's responses with their
// flags, and one lane's candidate turning points.
struct ThreadBuffers {
    std::vector<double> responses;
    std::vector<std::uint8_t> kept;
    std::vector<double> candidates;

    explicit ThreadBuffers(std::int64_t block)
        : responses(static_cast<std::size_t>((block + 1) * kGroupLanes)),
          kept(static_cast<std::size_t>(block + 32)),
          candidates(static_cast<std::size_t>(block + 1)) {}
};

// One group of up to eight filters over one channel, block by block: each lane's candidate
// turning points of the block go to that lane's counter, so no response longer than a block
// exists and the counter sees only the samples that can reverse. Group g of G holds the
// filters g, g + G, g + 2G...: a spread of the bank, so that the groups cost about the same
// (the counting depends on the response, which depends on the frequency).
void runUnit(const SpectrumJob& job, const MinerRule* miner, bool lanes, std::int64_t block,
             std::int64_t channel, std::int64_t g, std::int64_t groups, ThreadBuffers& buffers) {
    const int count = static_cast<int>((job.filterCount - g + groups - 1) / groups);
    LaneGroup group(job.filters, g, groups, count);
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
    const GroupBlock out{buffers.responses.data(), buffers.kept.data()};
    double* candidates = buffers.candidates.data();
    for (std::int64_t begin = 0; begin < job.samples; begin += block) {
        const std::int64_t end = std::min(job.samples, begin + block);
        if (lanes) {
            runGroupAvx2(group, y, begin, end, out);
        } else {
            runGroupScalar(group, y, begin, end, out);
        }
        for (int i = 0; i < count; ++i) {
            const std::int64_t found = laneCandidates(out, end - begin, i, lanes, candidates);
            group.peak[i] = largestMagnitude(candidates, found, group.peak[i]);
            counters[static_cast<std::size_t>(i)].push(candidates, found);
        }
    }
    const std::int64_t column = channel * job.filterCount;
    for (int i = 0; i < count; ++i) {
        auto& counter = counters[static_cast<std::size_t>(i)];
        // The last sample, still undecided, ends the record.
        if (job.samples > 0) {
            counter.push(&group.r1[i], 1);
            group.peak[i] = largestMagnitude(&group.r1[i], 1, group.peak[i]);
        }
        counter.finish();
        job.fds[column + g + i * groups] = sinks[i].sum;
        job.ers[column + g + i * groups] = group.peak[i];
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
    // Handed out one at a time, so that a thread slowed by the machine does not hold up the
    // rest. Which thread runs a unit changes no bit.
#pragma omp parallel num_threads(team) default(none) \
    shared(job, lanes, block, groups, units, caller, miner, outOfMemory)
    {
        const ScopedFpMode mode(caller);
        // No exception may leave the region, and every thread must reach the loop: a thread
        // that runs out of memory says so and the others stop at their next unit.
        std::unique_ptr<ThreadBuffers> buffers;
        try {
            buffers = std::make_unique<ThreadBuffers>(block);
        } catch (const std::bad_alloc&) {
            outOfMemory.store(true, std::memory_order_relaxed);
        }
#pragma omp for schedule(dynamic, 1)
        for (std::int64_t i = 0; i < units; ++i) {
            if (!buffers || outOfMemory.load(std::memory_order_relaxed)) continue;
            try {
                runUnit(job, miner.get(), lanes, block, i / groups, i % groups, groups, *buffers);
            } catch (const std::bad_alloc&) {
                outOfMemory.store(true, std::memory_order_relaxed);
            } catch (const std::length_error&) {
                outOfMemory.store(true, std::memory_order_relaxed);
            }
        }
    }
    return outOfMemory.load() ? SpectrumStatus::outOfMemory : SpectrumStatus::ok;
}

}  // namespace fsx
