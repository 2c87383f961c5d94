#pragma once

#include <cstddef>

namespace fsx {

// Asks the system to back the 2 MiB-aligned pages inside [data, data + bytes) with huge
// pages where it can: a table of tens of megabytes then costs a few hundred page faults
// instead of tens of thousands. Only advice: the contents and the results are unchanged, and
// where the system has no such pages (or no such call) nothing happens.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace fsx
