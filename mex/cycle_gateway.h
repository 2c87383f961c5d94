#pragma once

// The steps every cycle-counting gateway takes, in their order; a gateway names only what
// is its own: its input-count message, the rows of its outputs and its computation.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "cycle_inputs.h"
#include "engine_call.h"
#include "engine_status.h"
#include "mex_api.h"

namespace fsx::mex {

inline constexpr int kCycleInputs = 3;  // y, damageSwitch, b
inline constexpr const char* kOutputCountMessage = "Incorrect number of output arguments.";

// A computation of the engine: the signal, the two scalars, and one data pointer per output.
template <typename Outputs>
using CycleComputation = EngineStatus (*)(const double* y, std::uint64_t n,
                                          const double* damageSwitch, const double* b,
                                          const Outputs& out);

template <typename Outputs, std::size_t N>
struct CycleGateway {
    const char* inputCountMessage;
    std::size_t rows[N];  // of every output column, in output order
    CycleComputation<Outputs> compute;
};

// Outputs holds one data pointer per output, in output order, and nothing else.
template <typename Outputs, std::size_t... I>
Outputs outputsOf(double* const (&out)[sizeof...(I)], std::index_sequence<I...>) {
    static_assert(sizeof(Outputs) == sizeof...(I) * sizeof(double*), "one data pointer per output");
    return Outputs{out[I]...};
}

// Checks the counts and the inputs before any output exists, creates the outputs in order,
// and runs the computation. Returns the message the gateway raises, or nullptr. It raises
// nothing itself: the caller does, once nothing of this call holds memory.
template <typename Outputs, std::size_t N>
const char* runCycleGateway(const CycleGateway<Outputs, N>& gateway, int nlhs, mxArray* plhs[],
                            int nrhs, const mxArray* prhs[]) {
    if (nrhs != kCycleInputs) return gateway.inputCountMessage;
    if (nlhs != static_cast<int>(N)) return kOutputCountMessage;
    if (const char* problem = checkCycleInputs(prhs)) return problem;

    double* out[N];
    for (std::size_t i = 0; i < N; ++i) {
        plhs[i] = createRealColumn(gateway.rows[i]);
        out[i] = mxGetPr(plhs[i]);
    }
    const Outputs outputs = outputsOf<Outputs>(out, std::make_index_sequence<N>{});
    const double* y = mxGetPr(prhs[0]);
    const double* damageSwitch = mxGetPr(prhs[1]);
    const double* b = mxGetPr(prhs[2]);
    const std::uint64_t n = signalLength(prhs[0]);
    return callEngine([&] { return gateway.compute(y, n, damageSwitch, b, outputs); });
}

}  // namespace fsx::mex
