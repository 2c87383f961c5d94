#pragma once

// An S-N curve given as a struct: m with C or the point (Sref, Nref); optionally Sknee
// and m2 (default 2m - 1; Inf: an endurance limit). Failures: fsx:Curve.

#include "failure.h"
#include "mex_api.h"
#include "sn_damage.h"

namespace fsx::mex {

Failure readSnCurve(const mxArray* arg, const char* name, SnCurve& curve);

}  // namespace fsx::mex
