#pragma once

// Miner damage as the textbooks write it, one formula per rule, for testing the engine:
// the curve through its reference point (N = Nref * (Sref/S)^m), the knee as a second
// curve through the knee point, the corrections in their own forms (Goodman and Gerber as
// the failure lines Sa/Sar + (Sm/Su)^k = 1, Walker through the load ratio R).

#include <cstdint>

namespace fsx::reference {

struct CurveText {
    double m;
    double sref;  // the curve passes through (sref, nref); C alone is the point (1, C)
    double nref;
    double knee;  // 0: no knee
    double m2;    // below the knee; +Inf: an endurance limit
};

enum class CorrectionText { none, goodman, gerber, swt, walker };

struct RuleText {
    CurveText curve;
    bool rangeQuantity;  // the curve's S is the range, not the amplitude
    CorrectionText correction;
    double su;
    double gamma;
};

// Cycles to failure at S; +Inf where the curve gives no damage.
double cyclesToFailureLiteral(const CurveText& curve, double s);

// The fully reversed amplitude, or NaN outside the correction's domain.
double correctedAmplitudeLiteral(const RuleText& rule, double amplitude, double mean);

// Sum of count/N over the cycles in order; NaN once a cycle is outside the domain.
double minerDamageLiteral(const RuleText& rule, const double* count, const double* range,
                          const double* mean, std::int64_t n);

}  // namespace fsx::reference
