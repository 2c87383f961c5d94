#pragma once

#include <string>

namespace fsx::bench {

// The name of the synthetic AVX2 loop's benchmark on `threads` threads, as the results hold
// it: a fixed amount of vector multiply-add work in registers (no memory traffic) shared
// equally by the team. Its speed-up is what this machine's cores give a compute-bound
// kernel in this run; the kernels' thread figures are measured against it.
std::string syntheticAvx2Name(int threads);

// The thread count that the scaling figures use: the runtime's default team.
int allThreads();

}  // namespace fsx::bench
