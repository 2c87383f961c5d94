// orbisk: rainflow counting of one signal into the range table and the damage sum only,
// with no per-cycle lists and no cycle limit, for calls once per response signal.

#include "cycle_gateway.h"
#include "orbisk_computation.h"

namespace {

constexpr fsx::mex::CycleGateway<fsx::OrbiskOutputs, 8> kOrbisk{
    "orbisk requires 3 inputs: y, damageSwitch, b.",
    {15, 14, 14, 14, 14, 14, 14, 1},
    fsx::computeOrbisk};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (const char* failure = fsx::mex::runCycleGateway(kOrbisk, nlhs, plhs, nrhs, prhs)) {
        mexErrMsgTxt(failure);
    }
}
