#include "thread_team.h"

#include <omp.h>
#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace fsx {

namespace {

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
        case 'b': shift = 0; ++p; break;
        case 'k': shift = 10; ++p; break;
        case 'm': shift = 20; ++p; break;
        case 'g': shift = 30; ++p; break;
        default: break;
    }
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p != '\0' || value > (~0ULL >> shift)) return std::nullopt;
    return static_cast<std::uint64_t>(value) << shift;
}

// Threads that start, then wait together until released: they hold their stacks at the
// same time, as the workers of a team do.
class ProbeThreads {
  public:
    ~ProbeThreads() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
        for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
    }

    // Starts up to `count` threads with stacks of `stackSize` bytes; stops at the first
    // that cannot start. Returns how many run.
    int start(int count, std::uint64_t stackSize) {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) return 0;
        if (stackSize > 0) pthread_attr_setstacksize(&attr, stackSize);
        try {
            threads_.reserve(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            count = 0;  // the caller alone, then
        }
        for (int i = 0; i < count; ++i) {
            pthread_t thread;
            if (pthread_create(&thread, &attr, &ProbeThreads::wait, this) != 0) break;
            threads_.push_back(thread);
        }
        pthread_attr_destroy(&attr);
        return static_cast<int>(threads_.size());
    }

    ProbeThreads() = default;
    ProbeThreads(const ProbeThreads&) = delete;
    ProbeThreads& operator=(const ProbeThreads&) = delete;

  private:
    static void* wait(void* self) {
        auto* probe = static_cast<ProbeThreads*>(self);
        std::unique_lock<std::mutex> lock(probe->mutex_);
        probe->wake_.wait(lock, [probe] { return probe->released_; });
        return nullptr;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::vector<pthread_t> threads_;
};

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
    int started = 0;
    {
        ProbeThreads probe;
        started = probe.start(wanted - 1, workerStackSize());
    }  // every probe thread has ended and given its stack back
    return 1 + started;
}

}  // namespace fsx
