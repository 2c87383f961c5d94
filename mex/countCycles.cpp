// countCycles: every cycle of each channel with its place, channels counted in parallel.

#include <algorithm>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "campaign/cycles_arg.h"
#include "campaign/name_value.h"
#include "campaign/signal_arg.h"
#include "channel_parallel.h"
#include "cycle_count.h"

namespace {

using namespace fsx::mex;

constexpr const char* kOptionNames[] = {"Method", "Residue", "Gate", "SampleRate", "NaN"};
constexpr const char* kMethods[] = {"rainflow", "rangepair"};
constexpr const char* kResidues[] = {"half", "repeat", "none"};
constexpr const char* kNaN[] = {"error", "omit"};

Failure readCountOptions(const mxArray* const values[5], fsx::CountOptions& options,
                         double& sampleRate) {
    std::size_t method = 0, residue = 0, nan = 0;
    if (values[0]) if (Failure f = readChoice(values[0], "Method", kMethods, 2, method)) return f;
    if (values[1]) {
        if (method == 1) return failure("Option", "Option Residue applies to Method \"rainflow\" only.");
        if (Failure f = readChoice(values[1], "Residue", kResidues, 3, residue)) return f;
    }
    if (values[2]) if (Failure f = readOptionScalar(values[2], "Gate", ScalarRule::nonnegative, options.gate)) return f;
    if (values[3]) if (Failure f = readOptionScalar(values[3], "SampleRate", ScalarRule::positive, sampleRate)) return f;
    if (values[4]) if (Failure f = readChoice(values[4], "NaN", kNaN, 2, nan)) return f;
    options.method = method == 1 ? fsx::CycleMethod::rangePair : fsx::CycleMethod::rainflow;
    options.residue = static_cast<fsx::ResidueRule>(residue);
    options.omitNaN = nan == 1;
    return {};
}

Failure run(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 1) return failure("Args", "countCycles needs the signal y.");
    if (nlhs > 1) return failure("Args", "countCycles gives one output, the cycles.");
    // Options first: reading a string option may call into the host.
    const mxArray* values[5];
    OptionList list{kOptionNames, 5, values};
    if (Failure f = readOptions(prhs + 1, nrhs - 1, 2, list)) return f;
    fsx::CountOptions options;
    double sampleRate = 0;
    if (Failure f = readCountOptions(values, options, sampleRate)) return f;
    SignalArg y;
    if (Failure f = readSignalArg(prhs[0], "y", options.omitNaN, y)) return f;

    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<fsx::CountedCycles> counted(y.channels);
    std::vector<fsx::CycleColumns> columns(y.channels);
    const auto count = [&](std::int64_t c) {
        counted[c] = fsx::countCycles(y.channel(c), y.samples, options);
    };
    const auto write = [&](std::int64_t c) { counted[c].write(columns[c], sampleRate); };
    try {
        fsx::forEachChannel(y.channels, threads, count);
    } catch (const std::bad_alloc&) {
        return failure("Memory", "Out of memory counting the cycles of y.");
    } catch (const std::exception&) {
        return failure("Internal", "Internal error counting the cycles of y.");
    }
    mxArray* result = y.inCell ? createCellMatrix(1, y.channels) : nullptr;
    for (std::int64_t c = 0; c < y.channels; ++c) {
        mxArray* out = createRealMatrix(counted[c].size(), kCycleColumns);
        double* p = mxGetPr(out);
        const std::int64_t rows = counted[c].size();
        columns[c] = {p, p + rows, p + 2 * rows, p + 3 * rows, p + 4 * rows, p + 5 * rows, p + 6 * rows};
        if (y.inCell) setCellAt(result, c, out); else result = out;
    }
    fsx::forEachChannel(y.channels, threads, write);  // writes allocate nothing
    plhs[0] = result;
    return {};
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const Failure failure = run(nlhs, plhs, nrhs, prhs);
    if (failure) raise(failure);
}
