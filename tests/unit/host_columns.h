#pragma once

// Output columns as a host creates them for a computation: zero-filled, of the given row
// counts, in output order. Each list of kMaxCycles rows is followed by a guard that a
// computation must never touch, so a write past the lists shows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cycle_table.h"
#include "engine_status.h"

namespace fsx::testing {

inline constexpr std::size_t kList = kMaxCycles;

// Rows of every output, in output order, of the four cycle-counting functions.
inline const std::vector<std::size_t> kCorvaneRows = {15, 14, 14, 14,    14,    14, 14,
                                                      14, 14, 1,  kList, kList, 1};
inline const std::vector<std::size_t> kPellatorRows = {15, 14, 14, 14,    14,    14,    14,
                                                       14, 14, 1,  kList, kList, kList, 1};
inline const std::vector<std::size_t> kLindquayRows = {
    15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, kList, kList, kList, 1};
inline const std::vector<std::size_t> kOrbiskRows = {15, 14, 14, 14, 14, 14, 14, 1};

class HostColumns {
  public:
    explicit HostColumns(const std::vector<std::size_t>& rows);

    double* data(std::size_t output) { return columns_[output].data(); }
    // The first `count` entries of one output.
    std::vector<double> head(std::size_t output, std::size_t count) const;
    // "" when the output begins with `values` and is zero in every later row; otherwise
    // where it differs first.
    std::string mismatchFromStart(std::size_t output, const std::vector<double>& values) const;
    // Row `row` of the outputs first..last, e.g. one bin across the per-bin outputs.
    std::vector<double> across(std::size_t first, std::size_t last, std::size_t row) const;
    double at(std::size_t output, std::size_t row) const { return columns_[output][row]; }
    // Outputs a and b (of this and other) hold the same bits in every row of a.
    bool sameBits(std::size_t a, const HostColumns& other, std::size_t b) const;
    bool guardsIntact() const;

    // The computation's output struct: one data pointer per output, in output order.
    template <typename Outputs>
    Outputs view() {
        return viewOf<Outputs>(std::make_index_sequence<sizeof(Outputs) / sizeof(double*)>{});
    }

  private:
    template <typename Outputs, std::size_t... I>
    Outputs viewOf(std::index_sequence<I...>) {
        static_assert(sizeof(Outputs) == sizeof...(I) * sizeof(double*));
        checkCount(sizeof...(I));
        return Outputs{data(I)...};
    }
    void checkCount(std::size_t outputs) const;

    std::vector<std::size_t> rows_;
    std::vector<std::vector<double>> columns_;  // lists carry their guard behind the rows
};

// The signal y with damageSwitch and b, run through one computation into fresh columns.
template <typename Outputs, typename Computation>
EngineStatus runInto(HostColumns& columns, Computation compute, const std::vector<double>& y,
                     double damageSwitch, double b) {
    return compute(y.data(), y.size(), &damageSwitch, &b, columns.view<Outputs>());
}

}  // namespace fsx::testing
