#pragma once

// What the team probe asks of the system about thread stacks; one source per platform.

#include <cstdint>

namespace fsx {

// True when `count` thread stacks of `stackSize` bytes fit in memory at the same time, as a
// team's workers need them. Nothing stays mapped when it returns.
bool stacksFit(std::uint64_t count, std::uint64_t stackSize);

// The stack size the threading library gives a new thread when none is asked for.
std::uint64_t defaultThreadStackSize();

}  // namespace fsx
