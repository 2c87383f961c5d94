#pragma once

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
    // Takes one sample (index must grow); out(Point<T>) receives each turning point.
    template <class Out>
    void add(T x, std::int64_t index, Out&& out) {
        if (!started_) {
            start(x, index, out);
            return;
        }
        step(x, index, out);
    }

    // Takes n samples whose indices are first, first + 1, ...; NaN samples are skipped when
    // skipNaN is set (their indices are then missing from the sequence).
    template <class Out>
    void push(const T* x, std::int64_t n, std::int64_t first, bool skipNaN, Out&& out) {
        std::int64_t k = 0;
        if (skipNaN) {
            for (; k < n; ++k) {
                if (x[k] != x[k]) continue;
                add(x[k], first + k, out);
            }
            return;
        }
        if (!started_ && n > 0) start(x[k++], first, out);
        // The hot loop: the index of the latest sample is kept implicitly.
        T prev = prev_;
        int dir = dir_;
        Point<T> cand = cand_;
        for (; k < n; ++k) {
            prefetchAhead(x + k);
            const T v = x[k];
            const T d = v - prev;
            prev = v;
            if (d > 0) {
                if (dir < 0) out(cand);
                cand = Point<T>{v, first + k};
                dir = 1;
            } else if (d < 0) {
                if (dir > 0) out(cand);
                cand = Point<T>{v, first + k};
                dir = -1;
            }
        }
        prev_ = prev;
        dir_ = dir;
        cand_ = cand;
        if (n > 0) last_ = first + n - 1;
    }

    // Ends the record: the pending candidate and the last sample.
    template <class Out>
    void finish(Out&& out) {
        if (!started_) return;
        if (dir_ != 0 && cand_.index != last_) out(cand_);
        out(Point<T>{prev_, last_});
        started_ = false;
    }

  private:
    template <class Out>
    void start(T x, std::int64_t index, Out& out) {
        started_ = true;
        prev_ = x;
        dir_ = 0;
        cand_ = Point<T>{x, index};
        last_ = index;
        out(cand_);
    }

    template <class Out>
    void step(T v, std::int64_t index, Out& out) {
        const T d = v - prev_;
        prev_ = v;
        last_ = index;
        if (d > 0) {
            if (dir_ < 0) out(cand_);
            cand_ = Point<T>{v, index};
            dir_ = 1;
        } else if (d < 0) {
            if (dir_ > 0) out(cand_);
            cand_ = Point<T>{v, index};
            dir_ = -1;
        }
    }

    bool started_ = false;
    T prev_ = 0;            // the latest sample
    int dir_ = 0;           // sign of the latest non-zero difference; 0 while none was seen
    Point<T> cand_{0, 0};   // where the latest non-zero difference ended
    std::int64_t last_ = 0; // index of the latest sample
};

}  // namespace fsx
