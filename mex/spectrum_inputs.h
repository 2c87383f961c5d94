#pragma once

// The arguments of fatigueDamageSpectrum, read and checked before any output exists.

#include <vector>

#include "campaign/failure.h"
#include "campaign/signal_arg.h"
#include "damage_spectrum.h"
#include "mex_api.h"
#include "sdof_coefficients.h"
#include "sn_damage.h"

namespace fsx::mex {

struct SpectrumInputs {
    SignalArg y;
    std::vector<double> fnConverted, qConverted;
    std::vector<SdofFilter> filters;  // one per frequency, in the order of fn
    double exponent = 0;
    bool hasCurve = false;
    DamageRule curve;
    double gate = 0;
};

// prhs[0..4] = y, dt, fn, Q, b; then name-value pairs Response, Curve, Gate. May throw
// std::bad_alloc (converting y to double, the filters).
Failure readSpectrumInputs(int nrhs, const mxArray* prhs[], SpectrumInputs& in);

}  // namespace fsx::mex
