// The engine against the literal model on many seeded random signals, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine_run.h"
#include "signals.h"

namespace fsx::testing {
namespace {

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Describes the first difference between two runs, or returns "" when they are identical.
std::string firstDifference(const EngineRun& e, const EngineRun& r) {
    if (e.turningPoints.size() != r.turningPoints.size()) return "turning point count";
    for (std::size_t i = 0; i < e.turningPoints.size(); ++i) {
        if (bits(e.turningPoints[i]) != bits(r.turningPoints[i]))
            return "turning point " + std::to_string(i);
    }
    if (e.records.size() != r.records.size()) {
        return "record count " + std::to_string(e.records.size()) + " vs " +
               std::to_string(r.records.size());
    }
    for (std::size_t i = 0; i < e.records.size(); ++i) {
        const reference::Record& a = e.records[i];
        const reference::Record& b = r.records[i];
        if (bits(a.range) != bits(b.range) || bits(a.count) != bits(b.count) ||
            bits(a.from) != bits(b.from) || bits(a.to) != bits(b.to)) {
            return "record " + std::to_string(i);
        }
    }
    if (bits(e.maxRange) != bits(r.maxRange)) return "maxRange";
    for (int i = 0; i < 15; ++i) {
        if (bits(e.bins.limits[i]) != bits(r.bins.limits[i])) return "limit " + std::to_string(i);
    }
    const struct {
        const char* name;
        const double* a;
        const double* b;
    } arrays[] = {{"cycles", e.bins.cycles, r.bins.cycles},
                  {"aveAmp", e.bins.aveAmp, r.bins.aveAmp},
                  {"maxAmp", e.bins.maxAmp, r.bins.maxAmp},
                  {"minMean", e.bins.minMean, r.bins.minMean},
                  {"aveMean", e.bins.aveMean, r.bins.aveMean},
                  {"maxMean", e.bins.maxMean, r.bins.maxMean},
                  {"minValley", e.bins.minValley, r.bins.minValley},
                  {"maxPeak", e.bins.maxPeak, r.bins.maxPeak}};
    for (const auto& array : arrays) {
        for (int b = 0; b < 14; ++b) {
            if (bits(array.a[b]) != bits(array.b[b]))
                return std::string(array.name) + " bin " + std::to_string(b);
        }
    }
    if (bits(e.damage) != bits(r.damage)) return "damage";
    return "";
}

constexpr int kSignalsPerKind = 1200;

class Differential : public ::testing::TestWithParam<signals::Kind> {};

TEST_P(Differential, EngineEqualsLiteralModel) {
    const signals::Kind kind = GetParam();
    std::mt19937_64 lengths(static_cast<std::uint64_t>(kind) * 7919 + 1);
    std::uniform_int_distribution<std::size_t> shortLength(1, 6), longLength(7, 400);
    std::uniform_real_distribution<double> exponent(0.0, 8.0);
    for (int s = 0; s < kSignalsPerKind; ++s) {
        const std::size_t n = s % 4 == 0 ? shortLength(lengths) : longLength(lengths);
        const std::uint64_t seed =
            static_cast<std::uint64_t>(s) * 1000003 + static_cast<std::uint64_t>(kind);
        const std::vector<double> y = signals::make(kind, n, seed);
        const double b = exponent(lengths);
        for (Counter counter : {Counter::rainflow, Counter::rangePairs}) {
            for (bool keepMeans : {true, false}) {
                const EngineRun engine = runEngine(y, counter, 1.0, b, keepMeans);
                const EngineRun model = runReference(y, counter, 1.0, b, keepMeans);
                const std::string difference = firstDifference(engine, model);
                ASSERT_EQ(difference, "")
                    << "signal " << s << " (n = " << n << ", seed " << seed
                    << (counter == Counter::rainflow ? ", rainflow" : ", range pairs")
                    << (keepMeans ? "" : ", no mean extremes") << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Differential, ::testing::ValuesIn(signals::kAllKinds),
                         [](const ::testing::TestParamInfo<signals::Kind>& info) {
                             return std::string(signals::name(info.param));
                         });

TEST(Differential, AdversarialSignalsEqualLiteralModel) {
    const std::vector<std::vector<double>> signals = {
        signals::growingAlternation(3000),
        [] {
            std::vector<double> y = signals::growingAlternation(3000);
            std::reverse(y.begin(), y.end());
            return y;
        }(),
        signals::make(signals::Kind::quantisedLowPass, 20000, 42),
        signals::make(signals::Kind::gaussian, 20000, 43),
    };
    for (std::size_t i = 0; i < signals.size(); ++i) {
        for (Counter counter : {Counter::rainflow, Counter::rangePairs}) {
            EXPECT_EQ(firstDifference(runEngine(signals[i], counter, 1.0, 4.0),
                                      runReference(signals[i], counter, 1.0, 4.0)),
                      "")
                << "signal " << i;
        }
    }
}

}  // namespace
}  // namespace fsx::testing
