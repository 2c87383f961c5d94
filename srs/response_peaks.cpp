#include "response_peaks.h"

#include <omp.h>

#include "avx2_filters.h"
#include "filter_block.h"
#include "scalar_filters.h"

namespace fsx {

void computeResponsePeaks(const FilterBankJob& job) {
    // Decided once, before the team starts, so every thread takes the same path.
    const bool lanes = job.path == KernelPath::fastest && cpuHasAvx2();
#pragma omp parallel default(none) shared(job, lanes)
    {
        const FilterBlock block =
            staticBlock(job.m, static_cast<std::uint64_t>(omp_get_num_threads()),
                        static_cast<std::uint64_t>(omp_get_thread_num()));
        if (lanes) {
            runAvx2Filters(job, block.begin, block.end);
        } else {
            runScalarFilters(job, block.begin, block.end);
        }
    }
}

}  // namespace fsx
