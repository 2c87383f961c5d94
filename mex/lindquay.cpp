// lindquay: rainflow counting of one signal into the 14-bin range table, the damage sum
// and the per-cycle amplitude, count, mean, maximum and minimum lists.

#include "cycle_gateway.h"
#include "cycle_table.h"
#include "lindquay_computation.h"

namespace {

constexpr std::size_t kList = fsx::kMaxCycles;

constexpr fsx::mex::CycleGateway<fsx::LindquayOutputs, 16> kLindquay{
    "lindquay requires 3 inputs: y, damageSwitch, b.",
    {15, 14, 14, 14, 14, 14, 14, 14, 14, 1, kList, kList, kList, kList, kList, 1},
    fsx::computeLindquay};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (const char* failure = fsx::mex::runCycleGateway(kLindquay, nlhs, plhs, nrhs, prhs)) {
        mexErrMsgTxt(failure);
    }
}
