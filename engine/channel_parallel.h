#pragma once

// Runs per-channel work on a few threads of its own. Channels are handed out one at a time,
// so uneven channels balance; each channel's work is the same whichever thread runs it.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fsx {

// Calls f(channel) once for every channel in [0, channels), on up to `threads` threads, the
// caller's included. A thread that cannot be started leaves its share to the others, down to
// the caller alone. The first exception thrown by f is rethrown once all threads are done;
// channels not yet started are then skipped.
template <class F>
void forEachChannel(std::int64_t channels, int threads, F&& f) {
    if (channels <= 0) return;
    std::atomic<std::int64_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto work = [&] {
        for (;;) {
            if (failed.load(std::memory_order_relaxed)) return;
            const std::int64_t c = next.fetch_add(1);
            if (c >= channels) return;
            try {
                f(c);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) error = std::current_exception();
                failed.store(true);
            }
        }
    };
    const std::int64_t wanted = threads < 1 ? 0 : std::min<std::int64_t>(threads, channels) - 1;
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(wanted));
    for (std::int64_t t = 0; t < wanted; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break;  // no more threads to be had (system_error, bad_alloc): the rest is shared
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace fsx
