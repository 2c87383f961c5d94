#include "thread_team.h"

#include <omp.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>

namespace fsx {

namespace {

constexpr std::uint64_t kStackMargin = 64 * 1024;

// A size as the runtime reads it: digits, optional blanks, an optional unit B, K, M or G
// (K when none is given), optional blanks. Anything else is ignored, as the runtime does.
std::optional<std::uint64_t> parseStackSize(const char* text) {
    if (text == nullptr) return std::nullopt;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(p, &end, 10);
    p = end;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::uint64_t shift = 10;
    switch (std::tolower(static_cast<unsigned char>(*p))) {
        case 'b':
            shift = 0;
            ++p;
            break;
        case 'k':
            shift = 10;
            ++p;
            break;
        case 'm':
            shift = 20;
            ++p;
            break;
        case 'g':
            shift = 30;
            ++p;
            break;
        default:
            break;
    }
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p != '\0' || value > (~0ULL >> shift)) return std::nullopt;
    return static_cast<std::uint64_t>(value) << shift;
}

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

}  // namespace

int teamForWork(std::uint64_t units) {
    const auto team = std::min<std::uint64_t>(
        units, static_cast<std::uint64_t>(std::max(omp_get_max_threads(), 1)));
    return static_cast<int>(std::max<std::uint64_t>(team, 1));
}

std::uint64_t workerStackSize() {
    for (const char* name : {"OMP_STACKSIZE", "GOMP_STACKSIZE"}) {
        if (const auto size = parseStackSize(std::getenv(name))) return *size;
    }
    pthread_attr_t attr;
    std::size_t size = 0;
    if (pthread_getattr_default_np(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    return size;
}

int startableTeam(int wanted) {
    if (wanted <= 1) return 1;
    // A region nested inside another runs on one thread unless nesting is allowed; there
    // is nothing to start then.
    if (omp_get_active_level() >= omp_get_max_active_levels()) return 1;
    const std::uint64_t stackSize = workerStackSize();
    const auto extra = static_cast<std::uint64_t>(wanted - 1);
    if (stacksFit(extra, stackSize)) return wanted;
    // The most extra threads that fit, by bisection: fit(low) holds, fit(high) does not.
    std::uint64_t low = 0;
    std::uint64_t high = extra;
    while (high - low > 1) {
        const std::uint64_t mid = low + (high - low) / 2;
        (stacksFit(mid, stackSize) ? low : high) = mid;
    }
    return 1 + static_cast<int>(low);
}

}  // namespace fsx
