#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "thread_stacks.h"

namespace fsx {

namespace {

constexpr std::uint64_t kStackMargin = 64 * 1024;

}  // namespace

// The address space and memory of `count` thread stacks of `stackSize` bytes, mapped the
// way the C library maps a new thread's stack (without access first, then writable, which
// is what a strict overcommit policy charges for), and unmapped again. One mapping holds
// them all: a memory limit counts their sum. True when they fit at the same time, as a
// team's workers need them.
//
// Starting real threads would prove the same and more, but costs more than a call on a
// small record (measured here: over 1 ms for 15 threads), and a memory limit is what ends
// hosts in practice.
bool stacksFit(std::uint64_t count, std::uint64_t stackSize) {
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // The stack rounded up to pages, its guard page, and a margin for the thread's own
    // control block and static TLS, which the library keeps in the same mapping.
    const std::uint64_t limit = std::numeric_limits<std::size_t>::max() / 2;
    if (stackSize > limit / 2) return false;
    const std::uint64_t each = (stackSize + page - 1) / page * page + page + kStackMargin;
    if (count > limit / each) return false;
    const auto bytes = static_cast<std::size_t>(count * each);
    void* stacks = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED) return false;
    const bool writable = mprotect(stacks, bytes, PROT_READ | PROT_WRITE) == 0;
    munmap(stacks, bytes);
    return writable;
}

std::uint64_t defaultThreadStackSize() {
    pthread_attr_t attr;
    std::size_t size = 0;
    if (pthread_getattr_default_np(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    return size;
}

}  // namespace fsx
