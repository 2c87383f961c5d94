#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace fsx::bench {

// The least time of ten single runs of a benchmark: on a shared machine the load of others
// only ever slows a run down, so the least is the figure that says most about the code. Runs
// of one iteration each, so that a burst of load spoils one of them, not the average of all.
benchmark::internal::Benchmark* leastOfRepetitions(benchmark::internal::Benchmark* b);

// The name the least time is recorded under,
// "BM_x/<arg>/iterations:1/repeats:10/real_time_min"; an argument below 0 stands for a
// benchmark without one.
std::string leastName(const std::string& benchmark, int arg);

// The name of the synthetic AVX2 loop's least time on `threads` threads, as the results hold
// it: a fixed amount of vector multiply-add work in registers (no memory traffic) shared
// equally by the team. Its speed-up is what this machine's cores give a compute-bound
// kernel in this run; the kernels' thread figures are measured against it.
std::string syntheticAvx2Name(int threads);

// The thread count that the scaling figures use: the runtime's default team.
int allThreads();

}  // namespace fsx::bench
