#pragma once

#include <cstddef>
#include <cstdint>

#include "prefetch.h"

namespace fsx {

// A sample of a record with its 0-based place in it.
template <class T>
struct Point {
    T value;
    std::int64_t index;
};

// Finds the turning points of a record that arrives in pieces, by the mended rules: the
// first and the last sample, and every interior sample where the signal reverses. Across a
// flat stretch the stretch's first sample stands for it, so a flat step inside a ramp is no
// turning point, a plateau at a peak gives its first sample, and a flat stretch at the end
// gives its first sample and the last one. One sample gives its sample twice.
//
// The candidate is the sample where the latest non-zero difference ended: it becomes a
// turning point when the next non-zero difference has the opposite sign. This is the same
// decision as looking ahead across the flat stretch, taken when the stretch is left.
template <class T>
class TurningPointFinder {
  public:
    // Turning points go out in batches: out(const Point<T>* points, std::size_t count).
    static constexpr std::size_t kBatch = 512;

    // Takes one sample (indices must grow).
    template <class Out>
    void add(T x, std::int64_t index, Out&& out) {
        Point<T> p[1];
        std::size_t m = 0;
        if (!started_) {
            start(x, index, p, m);
        } else {
            step(x, index, p, m);
        }
        if (m > 0) out(p, m);
    }

    // Takes n samples whose indices are first, first + 1, ...; NaN samples are skipped when
    // skipNaN is set (their indices are then missing from the sequence).
    template <class Out>
    void push(const T* x, std::int64_t n, std::int64_t first, bool skipNaN, Out&& out) {
        Point<T> batch[kBatch];
        std::int64_t k = 0;
        while (k < n) {
            const std::int64_t stop = n - k > static_cast<std::int64_t>(kBatch - 1)
                                          ? k + static_cast<std::int64_t>(kBatch - 1)
                                          : n;
            std::size_t m = 0;
            if (skipNaN) {
                for (; k < stop; ++k) {
                    if (x[k] != x[k]) continue;
                    if (!started_) {
                        start(x[k], first + k, batch, m);
                    } else {
                        step(x[k], first + k, batch, m);
                    }
                }
            } else {
                if (!started_) {
                    start(x[k], first + k, batch, m);
                    ++k;
                }
                k = scan(x, k, stop, first, batch, m);
            }
            if (m > 0) out(batch, m);
        }
    }

    // Ends the record: the pending candidate and the last sample.
    template <class Out>
    void finish(Out&& out) {
        if (!started_) return;
        Point<T> p[2];
        std::size_t m = 0;
        if (dir_ != 0 && cand_.index != last_) p[m++] = cand_;
        p[m++] = Point<T>{prev_, last_};
        out(p, m);
        started_ = false;
    }

  private:
    // The hot loop, free of data-dependent branches: every sample stores the candidate and
    // keeps it only on a reversal. At most one point per sample, so stop - k fit the batch.
    std::int64_t scan(const T* x, std::int64_t k, std::int64_t stop, std::int64_t first,
                      Point<T>* batch, std::size_t& m) {
        T prev = prev_;
        int dir = dir_;
        Point<T> cand = cand_;
        std::size_t count = m;
        for (; k < stop; ++k) {
            prefetchAhead(x + k);
            const T v = x[k];
            const T d = v - prev;
            prev = v;
            const bool up = d > 0;
            const bool down = d < 0;
            batch[count] = cand;
            count += static_cast<std::size_t>((up & (dir < 0)) | (down & (dir > 0)));
            const bool moved = up | down;
            cand.value = moved ? v : cand.value;
            cand.index = moved ? first + k : cand.index;
            dir = moved ? (up ? 1 : -1) : dir;
        }
        prev_ = prev;
        dir_ = dir;
        cand_ = cand;
        if (stop > 0) last_ = first + stop - 1;
        m = count;
        return k;
    }

    void start(T x, std::int64_t index, Point<T>* out, std::size_t& m) {
        started_ = true;
        prev_ = x;
        dir_ = 0;
        cand_ = Point<T>{x, index};
        last_ = index;
        out[m++] = cand_;
    }

    void step(T v, std::int64_t index, Point<T>* out, std::size_t& m) {
        const T d = v - prev_;
        prev_ = v;
        last_ = index;
        if (d > 0) {
            if (dir_ < 0) out[m++] = cand_;
            cand_ = Point<T>{v, index};
            dir_ = 1;
        } else if (d < 0) {
            if (dir_ > 0) out[m++] = cand_;
            cand_ = Point<T>{v, index};
            dir_ = -1;
        }
    }

    bool started_ = false;
    T prev_ = 0;             // the latest sample
    int dir_ = 0;            // sign of the latest non-zero difference; 0 while none was seen
    Point<T> cand_{0, 0};    // where the latest non-zero difference ended
    std::int64_t last_ = 0;  // index of the latest sample
};

}  // namespace fsx
