// corvane: rainflow counting of one signal into the 14-bin range table, the damage sum and
// the per-cycle amplitude and count lists.

#include "corvane_computation.h"
#include "cycle_gateway.h"
#include "cycle_table.h"

namespace {

constexpr std::size_t kList = fsx::kMaxCycles;

constexpr fsx::mex::CycleGateway<fsx::CorvaneOutputs, 13> kCorvane{
    "corvane requires 3 inputs: y, damageSwitch, b.",
    {15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, 1},
    fsx::computeCorvane};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (const char* failure = fsx::mex::runCycleGateway(kCorvane, nlhs, plhs, nrhs, prhs)) {
        mexErrMsgTxt(failure);
    }
}
