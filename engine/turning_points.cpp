#include "turning_points.h"

#include "prefetch.h"

namespace fsx {

namespace {

// Decided by the signs, not by their product (which can underflow). Written without
// short-circuits so that the hot loop stays free of data-dependent branches.
bool reverses(double before, double after) {
    return ((before > 0.0) & (after < 0.0)) | ((before < 0.0) & (after > 0.0));
}

}  // namespace

std::int32_t TurningPointScanner::next(float* out, std::int32_t room) {
    if (done_) return 0;
    const double* y = y_;
    const std::int32_t last = n_ - 1;
    std::int32_t k = 0;
    if (i_ == 0) {
        out[k++] = static_cast<float>(y[0]);
        i_ = 1;
        cur_ = n_ > 1 ? y[1] : y[0];
        d1_ = cur_ - y[0];
    }
    std::int32_t i = i_;
    double cur = cur_;
    double d1 = d1_;
    const std::int32_t limit = room - 1;  // keeps a place for the last sample
    while (i < last && k < limit) {
        prefetchAhead(y + i);
        const double next = y[i + 1];
        const double d2 = next - cur;
        if (d2 == 0.0 && (d1 > 0.0 || d1 < 0.0)) {
            // A flat stretch starts at i after a change: find where the signal leaves it.
            std::int32_t j = i + 1;
            while (j < last && y[j + 1] - y[j] == 0.0) ++j;
            bool turning = true;  // a stretch that runs to the end keeps its first sample
            double exit = 0.0;
            if (j < last) {
                exit = y[j + 1] - y[j];
                turning = exit != exit || reverses(d1, exit);
            }
            if (turning) out[k++] = static_cast<float>(cur);
            // The samples of the stretch after its first have no change before them.
            i = j < last ? j + 1 : last;
            cur = y[i];
            d1 = exit;
            continue;
        }
        out[k] = static_cast<float>(cur);
        k += reverses(d1, d2) ? 1 : 0;
        d1 = d2;
        cur = next;
        ++i;
    }
    i_ = i;
    cur_ = cur;
    d1_ = d1;
    if (i >= last) {
        out[k++] = static_cast<float>(y[last]);
        done_ = true;
    }
    return k;
}

}  // namespace fsx
