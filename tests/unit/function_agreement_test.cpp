// The lean and the extended rainflow functions agree with the basic one, bit for bit, on
// the outputs they share.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "corvane_computation.h"
#include "host_columns.h"
#include "lindquay_computation.h"
#include "orbisk_computation.h"
#include "signals.h"

namespace fsx::testing {
namespace {

// For each output of the other function, the corvane output it equals.
const std::size_t kLindquayFromCorvane[][2] = {{0, 0},   {1, 1},   {2, 2},  {3, 3}, {4, 4},
                                               {5, 5},   {6, 6},   {7, 7},  {8, 8}, {9, 9},
                                               {10, 10}, {11, 11}, {15, 12}};
const std::size_t kOrbiskFromCorvane[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                             {4, 5}, {5, 7}, {6, 8}, {7, 9}};

std::vector<std::vector<double>> agreementSignals() {
    std::vector<std::vector<double>> all = {{-2, 1, -3, 5, -1, 3, -4, 4, -2}, {0, 1}, {7}};
    for (signals::Kind kind : signals::kAllKinds) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            all.push_back(signals::make(kind, 37 * seed * seed + seed, seed));
        }
    }
    return all;
}

TEST(FunctionAgreement, SharedOutputsEqualTheBasicFunction) {
    for (const std::vector<double>& y : agreementSignals()) {
        const double b = 1.0 + static_cast<double>(y.size() % 7);
        HostColumns corvane(kCorvaneRows), lindquay(kLindquayRows), orbisk(kOrbiskRows);
        ASSERT_EQ(runInto<CorvaneOutputs>(corvane, computeCorvane, y, 1, b), EngineStatus::ok);
        ASSERT_EQ(runInto<LindquayOutputs>(lindquay, computeLindquay, y, 1, b), EngineStatus::ok);
        ASSERT_EQ(runInto<OrbiskOutputs>(orbisk, computeOrbisk, y, 1, b), EngineStatus::ok);
        for (const auto& [own, basic] : kLindquayFromCorvane) {
            EXPECT_TRUE(lindquay.sameBits(own, corvane, basic))
                << "lindquay output " << own + 1 << ", n = " << y.size();
        }
        for (const auto& [own, basic] : kOrbiskFromCorvane) {
            EXPECT_TRUE(orbisk.sameBits(own, corvane, basic))
                << "orbisk output " << own + 1 << ", n = " << y.size();
        }
    }
}

}  // namespace
}  // namespace fsx::testing
