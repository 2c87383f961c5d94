#pragma once

// Load matrices as defined, for testing the engine: a value's bin found by trying the bins
// in turn, each cell's total summed over all cycles.

#include <cstdint>
#include <vector>

namespace fsx::reference {

// Bin j holds e[j] <= v < e[j+1], the last bin also v == e[k]; -1 when none does.
std::int64_t binLiteral(const std::vector<double>& edges, double v);

// Equally spaced edges lo + (hi - lo) * i / bins over the smallest and largest value, the
// last edge hi itself; a bin of width 1 around equal values; 0 to 1 without values.
std::vector<double> spanLiteral(const std::vector<double>& values, std::int64_t bins);

// Cell (r, c), column-major: the sum of count[i] over the cycles with x[i] in row bin r and
// y[i] in column bin c; with clip, a value outside goes to the nearest outer bin.
std::vector<double> matrixLiteral(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& count,
                                  const std::vector<double>& rowEdges,
                                  const std::vector<double>& columnEdges, bool clip);

}  // namespace fsx::reference
