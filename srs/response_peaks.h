#pragma once

#include "filter_bank_job.h"

namespace fsx {

// Runs every filter of the bank over the whole signal from rest and stores per filter the
// largest |r|, the largest r and |smallest r|. Opens one OpenMP parallel region with the
// default team; each thread runs its static block of filters and writes only their outputs.
// Allocates nothing and calls no host. With n = 0 it stores 0, -inf and +inf.
void computeResponsePeaks(const FilterBankJob& job);

}  // namespace fsx
