// The whole rainflow computation on raw output arrays, as a gateway calls it.
#include <gtest/gtest.h>

#include <vector>

#include "corvane_computation.h"
#include "cycle_table.h"
#include "reference_model.h"
#include "signals.h"

namespace fsx {
namespace {

constexpr std::size_t kGuard = 16;
constexpr double kGuardValue = -12345.0;

// Output arrays as the host creates them (zeroed), with a guard after each list.
struct Outputs {
    std::vector<double> limits = std::vector<double>(15), cycles = std::vector<double>(14),
                        aveAmp = std::vector<double>(14), maxAmp = std::vector<double>(14),
                        minMean = std::vector<double>(14), aveMean = std::vector<double>(14),
                        maxMean = std::vector<double>(14), minValley = std::vector<double>(14),
                        maxPeak = std::vector<double>(14), damage = std::vector<double>(1),
                        amp = withGuard(), count = withGuard(), numCycles = std::vector<double>(1);

    static std::vector<double> withGuard() {
        std::vector<double> v(kMaxCycles + kGuard, 0.0);
        std::fill(v.begin() + kMaxCycles, v.end(), kGuardValue);
        return v;
    }
    CorvaneOutputs view() {
        return {limits.data(),  cycles.data(),  aveAmp.data(),    maxAmp.data(),  minMean.data(),
                aveMean.data(), maxMean.data(), minValley.data(), maxPeak.data(), damage.data(),
                amp.data(),     count.data(),   numCycles.data()};
    }
    bool guardsIntact() const {
        for (std::size_t i = kMaxCycles; i < kMaxCycles + kGuard; ++i) {
            if (amp[i] != kGuardValue || count[i] != kGuardValue) return false;
        }
        return true;
    }
};

EngineStatus run(const std::vector<double>& y, Outputs& out, double damageSwitch = 1,
                 double b = 3) {
    return computeCorvane(y.data(), y.size(), &damageSwitch, &b, out.view());
}

TEST(CorvaneComputation, MixedExampleEndToEnd) {
    Outputs out;
    ASSERT_EQ(run({-2, 1, -3, 5, -1, 3, -4, 4, -2}, out), EngineStatus::ok);
    EXPECT_EQ(out.numCycles[0], 7);
    EXPECT_EQ(out.damage[0], 136.75);
    EXPECT_EQ(std::vector<double>(out.amp.begin(), out.amp.begin() + 8),
              (std::vector<double>{1.5, 2, 2, 4, 4.5, 4, 3, 0}));
    EXPECT_EQ(std::vector<double>(out.count.begin(), out.count.begin() + 8),
              (std::vector<double>{0.5, 0.5, 1, 0.5, 0.5, 0.5, 0.5, 0}));
    EXPECT_EQ(out.cycles[8], 1.5);
    EXPECT_EQ(out.aveMean[8], 1.0 / 3.0);
    EXPECT_EQ(out.limits[14], 9.0);
}

TEST(CorvaneComputation, FlatStepInsideRampIsOneHalfCycle) {
    Outputs out;
    ASSERT_EQ(run({0, 1, 1, 2}, out, 1, 2), EngineStatus::ok);
    EXPECT_EQ(out.numCycles[0], 1);
    EXPECT_EQ(out.amp[0], 1.0);
    EXPECT_EQ(out.cycles[13], 0.5);
    EXPECT_EQ(out.damage[0], 0.5);
}

TEST(CorvaneComputation, OneSampleAndConstantCountNothing) {
    for (const std::vector<double>& y : {std::vector<double>{4}, std::vector<double>(50, 2.5)}) {
        Outputs out;
        ASSERT_EQ(run(y, out), EngineStatus::ok);
        EXPECT_EQ(out.numCycles[0], 0);
        EXPECT_EQ(out.damage[0], 0);
        for (double l : out.limits) EXPECT_EQ(l, 0);
        for (int b = 1; b < 14; ++b) {
            EXPECT_EQ(out.minMean[b], 1e20);
            EXPECT_EQ(out.maxMean[b], -1e20);
            EXPECT_EQ(out.maxAmp[b], 0);
        }
    }
}

TEST(CorvaneComputation, BadLengthsReadNothing) {
    Outputs out;
    const double one = 1;
    EXPECT_EQ(computeCorvane(nullptr, 0, &one, &one, out.view()), EngineStatus::emptySignal);
    EXPECT_EQ(computeCorvane(nullptr, 2147483648ull, &one, &one, out.view()),
              EngineStatus::signalTooLong);
    EXPECT_EQ(computeCorvane(nullptr, 1ull << 32, &one, &one, out.view()),
              EngineStatus::signalTooLong);
    EXPECT_EQ(out.numCycles[0], 0);
    EXPECT_EQ(out.limits[14], 0);
}

TEST(CorvaneComputation, CycleLimitIsExactlyOneMillionRecords) {
    // Alternating 0, 1, 0, ... gives one half cycle per neighbouring pair: n - 1 records.
    std::vector<double> y(kMaxCycles + 1);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<double>(i % 2);
    Outputs accepted;
    ASSERT_EQ(run(y, accepted), EngineStatus::ok);
    EXPECT_EQ(accepted.numCycles[0], kMaxCycles);
    EXPECT_EQ(accepted.amp[kMaxCycles - 1], 0.5);
    EXPECT_TRUE(accepted.guardsIntact());

    y.push_back(static_cast<double>(y.size() % 2));
    Outputs refused;
    EXPECT_EQ(run(y, refused), EngineStatus::tooManyCycles);
    EXPECT_TRUE(refused.guardsIntact());
    EXPECT_EQ(refused.numCycles[0], 0);  // nothing after the check is written
    EXPECT_EQ(refused.cycles[13], 0);
    EXPECT_EQ(refused.damage[0], 0);
    EXPECT_EQ(refused.limits[14], 1.0);  // the limits come before the check
}

TEST(CorvaneComputation, ListsAndCountEqualTheLiteralModel) {
    for (signals::Kind kind : signals::kAllKinds) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            const std::vector<double> y = signals::make(kind, 50 * seed, seed);
            Outputs out;
            ASSERT_EQ(run(y, out), EngineStatus::ok);
            const reference::Counting model = reference::rainflow(reference::turningPoints(y));
            ASSERT_EQ(out.numCycles[0], static_cast<double>(model.records.size()));
            for (std::size_t i = 0; i < model.records.size(); ++i) {
                ASSERT_EQ(out.amp[i], model.cycleAmp[i]);
                ASSERT_EQ(out.count[i], model.cycleCount[i]);
            }
            EXPECT_EQ(out.amp[model.records.size()], 0.0);
            EXPECT_EQ(out.damage[0], reference::damage(model.records, 1, 3));
        }
    }
}

}  // namespace
}  // namespace fsx
