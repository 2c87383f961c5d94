// The vector scan finds the same turning points as the scalar steps, bit for bit and place
// for place, on every signal kind (flat stretches, NaN, signed zeros) and every chunking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "signals.h"
#include "turning_point_finder.h"

namespace fsx::testing {
namespace {

std::vector<Point<double>> find(const std::vector<double>& y, bool vector, std::size_t chunk) {
    TurningPointFinder<double> finder;
    finder.useVectorScan(vector);
    std::vector<Point<double>> points;
    auto out = [&](const Point<double>* p, std::size_t m) { points.insert(points.end(), p, p + m); };
    for (std::size_t at = 0; at < y.size(); at += chunk) {
        const std::size_t n = std::min(chunk, y.size() - at);
        finder.push(y.data() + at, static_cast<std::int64_t>(n), static_cast<std::int64_t>(at),
                    false, out);
    }
    finder.finish(out);
    return points;
}

bool same(const std::vector<Point<double>>& a, const std::vector<Point<double>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i].value, &b[i].value, sizeof(double)) != 0 || a[i].index != b[i].index)
            return false;
    }
    return true;
}

TEST(TurningPointFinder, VectorScanEqualsScalarSteps) {
    if (!vectorScanAvailable()) GTEST_SKIP() << "no vector scan on this processor";
    std::vector<std::vector<double>> signals;
    for (signals::Kind kind : signals::kAllKinds) {
        for (int s = 0; s < 40; ++s) signals.push_back(signals::make(kind, 3 + s * 37, s));
    }
    // Signed zeros across flat stretches, and smooth ramps with rare reversals.
    signals.push_back({0.0, -0.0, 0.0, 1.0, -0.0, -0.0, 0.0, 2.0, 2.0, 0.0});
    std::vector<double> smooth(5000);
    for (std::size_t i = 0; i < smooth.size(); ++i) smooth[i] = std::sin(0.013 * double(i));
    signals.push_back(smooth);
    for (std::size_t s = 0; s < signals.size(); ++s) {
        const std::vector<Point<double>> expected = find(signals[s], false, signals[s].size() + 1);
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{700},
                                  signals[s].size() + 1}) {
            ASSERT_TRUE(same(find(signals[s], true, chunk), expected))
                << "signal " << s << " chunk " << chunk;
        }
    }
}

}  // namespace
}  // namespace fsx::testing
