#pragma once

// Cycles for the campaign tests: counted from a seeded signal, as columns.

#include <cstdint>
#include <vector>

namespace fsx::test {

struct CycleColumnsOwned {
    std::vector<double> count, range, mean, from, to;
    std::int64_t size() const { return static_cast<std::int64_t>(count.size()); }
};

// The rainflow cycles (half-cycle residue) of y.
CycleColumnsOwned countedColumns(const std::vector<double>& y);

// Integers in [-8, 8]: many values fall on integer edges exactly.
std::vector<double> integerSignal(std::size_t n, std::uint64_t seed);

}  // namespace fsx::test
