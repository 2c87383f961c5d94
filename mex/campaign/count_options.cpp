#include "count_options.h"

#include "name_value.h"

namespace fsx::mex {
namespace {

constexpr const char* kNames[] = {"Method", "Residue", "Gate", "SampleRate", "NaN"};
constexpr const char* kMethods[] = {"rainflow", "rangepair"};
constexpr const char* kResidues[] = {"half", "repeat", "none"};
constexpr const char* kNaN[] = {"error", "omit"};

}  // namespace

Failure readCountOptions(const mxArray* const* args, int n, int firstPosition, CountArgs& out) {
    const mxArray* v[5];
    OptionList list{kNames, 5, v};
    if (Failure f = readOptions(args, n, firstPosition, list)) return f;
    std::size_t method = 0, residue = 0, nan = 0;
    if (Failure f = readChoice(v[0], "Method", kMethods, 2, method)) return f;
    if (v[1] != nullptr && method == 1) {
        return failure("Option", "Option Residue applies to Method \"rainflow\" only.");
    }
    if (Failure f = readChoice(v[1], "Residue", kResidues, 3, residue)) return f;
    CountOptions& o = out.options;
    if (Failure f = readOptionScalar(v[2], "Gate", ScalarRule::nonnegative, o.gate)) return f;
    if (Failure f = readOptionScalar(v[3], "SampleRate", ScalarRule::positive, out.sampleRate)) {
        return f;
    }
    if (Failure f = readChoice(v[4], "NaN", kNaN, 2, nan)) return f;
    o.method = method == 1 ? CycleMethod::rangePair : CycleMethod::rainflow;
    o.residue = static_cast<ResidueRule>(residue);  // in the order of kResidues
    o.omitNaN = nan == 1;
    return {};
}

}  // namespace fsx::mex
