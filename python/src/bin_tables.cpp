// The four contracted cycle-counting computations: the 14-bin range table, the damage sum
// and the per-cycle lists, by the engine road the MEX files take (computeCycles). Lists
// come back cut to the counted cycles.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "cycle_computation.h"
#include "range_bins.h"

namespace fsx::python {
namespace {

// Which of the four functions, by what it asks of the engine.
struct TableKind {
    const char* name;
    CountingMethod method;
    bool lists;       // amplitude and count of every cycle
    bool cycleMean;   // the mean list of the range-pair function
    bool extremes;    // mean, max and min of every cycle
    bool meanBounds;  // the per-bin smallest and largest cycle mean
};

constexpr TableKind kKinds[] = {
    {"rainflow", CountingMethod::rainflow, true, false, false, true},
    {"range_pair", CountingMethod::rangePairs, true, true, false, true},
    {"mean_max_min", CountingMethod::rainflow, true, false, true, true},
    {"damage", CountingMethod::rainflow, false, false, false, false},
};

const TableKind& kindNamed(const std::string& name) {
    for (const TableKind& kind : kKinds) {
        if (name == kind.name) return kind;
    }
    throw std::invalid_argument("unknown table kind " + name);
}

using Column = std::vector<double>;

py::array_t<double> toArray(const Column& values, std::size_t count) {
    return py::array_t<double>(static_cast<py::ssize_t>(count), values.data());
}

py::dict binTable(const Signal& y, const std::string& kindName, double damageSwitch, double b) {
    const TableKind& kind = kindNamed(kindName);
    const std::size_t listRows = kind.lists ? kMaxCycles : 0;
    Column limits(kLimitCount), cycles(kBinCount), aveAmp(kBinCount), maxAmp(kBinCount),
        minMean(kBinCount), aveMean(kBinCount), maxMean(kBinCount), minValley(kBinCount),
        maxPeak(kBinCount), amp(listRows), count(listRows), mean(listRows), max(listRows),
        min(listRows);
    double damage = 0;
    double numCycles = 0;

    const CycleLists lists{amp.data(), count.data(), kind.cycleMean ? mean.data() : nullptr};
    const MeanMaxMinLists extremes{mean.data(), max.data(), min.data()};
    const CycleRequest request{
        kind.method,
        kind.lists ? &lists : nullptr,
        kind.extremes ? &extremes : nullptr,
        {limits.data(), cycles.data(), aveAmp.data(), maxAmp.data(),
         kind.meanBounds ? minMean.data() : nullptr, aveMean.data(),
         kind.meanBounds ? maxMean.data() : nullptr, minValley.data(), maxPeak.data()},
        kind.lists ? &numCycles : nullptr,
        &damage};
    EngineStatus status;
    {
        py::gil_scoped_release released;
        status = computeCycles(y.data(), static_cast<std::uint64_t>(y.size()), &damageSwitch, &b,
                               request);
    }
    if (status != EngineStatus::ok) throw std::domain_error(engineStatusMessage(status));

    py::dict out;
    out["limits"] = toArray(limits, kLimitCount);
    out["cycles"] = toArray(cycles, kBinCount);
    out["ave_amp"] = toArray(aveAmp, kBinCount);
    out["max_amp"] = toArray(maxAmp, kBinCount);
    if (kind.meanBounds) out["min_mean"] = toArray(minMean, kBinCount);
    out["ave_mean"] = toArray(aveMean, kBinCount);
    if (kind.meanBounds) out["max_mean"] = toArray(maxMean, kBinCount);
    out["min_valley"] = toArray(minValley, kBinCount);
    out["max_peak"] = toArray(maxPeak, kBinCount);
    out["damage"] = damage;
    if (kind.lists) {
        const auto n = static_cast<std::size_t>(numCycles);
        out["num_cycles"] = n;
        out["cycle_amp"] = toArray(amp, n);
        out["cycle_count"] = toArray(count, n);
        if (kind.cycleMean || kind.extremes) out["cycle_mean"] = toArray(mean, n);
        if (kind.extremes) {
            out["cycle_max"] = toArray(max, n);
            out["cycle_min"] = toArray(min, n);
        }
    }
    return out;
}

}  // namespace

void addBinTables(py::module_& module) {
    // A failed engine status arrives in Python as ValueError with the MEX files' message.
    module.def("bin_table", &binTable, py::arg("y"), py::arg("kind"), py::arg("damage_switch"),
               py::arg("b"), "The range table, damage sum and per-cycle lists of one signal.");
}

}  // namespace fsx::python
