// corvane: rainflow counting of one signal into the 14-bin range table, the damage sum and
// the per-cycle amplitude and count lists.

#include <cstddef>
#include <cstdint>

#include "corvane_computation.h"
#include "cycle_inputs.h"
#include "cycle_table.h"
#include "engine_call.h"
#include "mex_api.h"

namespace {

constexpr int kInputs = 3;
constexpr int kOutputs = 13;
constexpr std::size_t kListRows = fsx::kMaxCycles;
// Rows of every output column, in output order: the limits, the eight per-bin arrays, the
// damage sum, the two per-cycle lists, the number of cycles.
// clang-format off
constexpr std::size_t kRows[kOutputs] = {15, 14, 14, 14, 14, 14, 14, 14, 14, 1,
                                         kListRows, kListRows, 1};
// clang-format on

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs != kInputs) {
        mexErrMsgTxt("corvane requires 3 inputs: y, damageSwitch, b.");
        return;
    }
    if (nlhs != kOutputs) {
        mexErrMsgTxt("Incorrect number of output arguments.");
        return;
    }
    if (const char* problem = fsx::mex::checkCycleInputs(prhs)) {
        mexErrMsgTxt(problem);
        return;
    }

    double* out[kOutputs];
    for (int i = 0; i < kOutputs; ++i) {
        plhs[i] = fsx::mex::createRealColumn(kRows[i]);
        out[i] = mxGetPr(plhs[i]);
    }
    const fsx::CorvaneOutputs outputs{out[0], out[1], out[2], out[3],  out[4],  out[5], out[6],
                                      out[7], out[8], out[9], out[10], out[11], out[12]};
    const double* y = mxGetPr(prhs[0]);
    const double* damageSwitch = mxGetPr(prhs[1]);
    const double* b = mxGetPr(prhs[2]);
    const std::uint64_t n = fsx::mex::signalLength(prhs[0]);

    const char* failure =
        fsx::mex::callEngine([&] { return fsx::computeCorvane(y, n, damageSwitch, b, outputs); });
    if (failure != nullptr) mexErrMsgTxt(failure);
}
