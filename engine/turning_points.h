#pragma once

#include <cstdint>
#include <memory>

namespace fsx {

// The ordered turning points of one signal in single precision: its first sample, the
// interior samples where it reverses, its last sample. Counting consumes them in place.
struct TurningPoints {
    std::unique_ptr<float[]> points;
    std::int32_t size = 0;

    float* begin() { return points.get(); }
    float* end() { return points.get() + size; }
    const float* begin() const { return points.get(); }
    const float* end() const { return points.get() + size; }
};

// One pass over y[0..n-1]. An interior sample is a turning point when the signal reverses
// there: the difference before it is non-zero and the first non-zero difference after it
// (across a flat stretch) has the opposite sign or is NaN, or the flat stretch runs to the
// end. A flat step inside a ramp is therefore no turning point. Differences are taken in
// double precision on the samples; a sample next to a NaN is no interior turning point.
// n = 1 gives its sample twice; n <= 0 reads nothing and gives no points.
TurningPoints extractTurningPoints(const double* y, std::int32_t n);

}  // namespace fsx
