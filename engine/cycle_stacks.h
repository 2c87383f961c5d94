#pragma once

// The counting stacks of the double-precision core, templated on the point type. Only the
// window ending at the newest point is examined: after a count the windows below it are
// unchanged and had failed, so this equals erasing the counted points and starting again.

#include <cstddef>
#include <vector>

#include "turning_point_finder.h"

namespace fsx {

template <class T>
T rangeBetween(T a, T b) {
    const T d = a - b;
    return d < 0 ? -d : d;
}

// Three-point rainflow: with X the older and Y the newer of the two ranges of the newest
// three points, X <= Y and X > 0 counts X. A count that touches the starting point is a
// half cycle and moves the start up one; otherwise a full cycle, its two points removed.
// Without a starting point (a repeated history) every count is a full cycle.
template <class T>
class RainflowStack {
  public:
    explicit RainflowStack(bool withStart = true) : withStart_(withStart) {}

    // emit(count, from, to) receives each cycle.
    template <class Emit>
    void add(Point<T> p, Emit&& emit) {
        if (base_ >= kCompactAt && 2 * base_ >= s_.size()) {
            s_.erase(s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(base_));
            base_ = 0;
        }
        s_.push_back(p);
        std::size_t top = s_.size() - 1;
        while (top - base_ >= 2 && top >= 2) {
            const T x = rangeBetween(s_[top - 2].value, s_[top - 1].value);
            const T y = rangeBetween(s_[top - 1].value, s_[top].value);
            if (!(x <= y && x > 0)) break;
            if (withStart_ && top - 2 == base_) {
                emit(0.5, s_[base_], s_[base_ + 1]);
                ++base_;
            } else {
                emit(1.0, s_[top - 2], s_[top - 1]);
                s_[top - 2] = s_[top];
                s_.resize(top - 1);
                top -= 2;
            }
        }
    }

    // The points not counted, oldest first.
    const Point<T>* residueBegin() const { return s_.data() + base_; }
    const Point<T>* residueEnd() const { return s_.data() + s_.size(); }

  private:
    static constexpr std::size_t kCompactAt = 1024;
    bool withStart_;
    std::vector<Point<T>> s_;
    std::size_t base_ = 0;  // s_[base_] is the starting point
};

// Range-pair counting: not X > Y counts X as a full cycle (also a range of 0) and removes its
// two points. At the end, with three or more points left, their ranges strictly decrease, so
// a reversed scan counts its first window each time: the pairs are taken from the newest
// end, two points at a time, while three or more remain.
template <class T>
class RangePairStack {
  public:
    template <class Emit>
    void add(Point<T> p, Emit&& emit) {
        s_.push_back(p);
        std::size_t top = s_.size() - 1;
        while (top >= 2) {
            const T x = rangeBetween(s_[top - 2].value, s_[top - 1].value);
            const T y = rangeBetween(s_[top - 1].value, s_[top].value);
            if (x > y) break;
            emit(1.0, s_[top - 2], s_[top - 1]);
            s_[top - 2] = s_[top];
            s_.resize(top - 1);
            top -= 2;
        }
    }

    // Counts the tail; each pair is given in time order (from the earlier point).
    template <class Emit>
    void finish(Emit&& emit) {
        for (std::size_t k = s_.size(); k >= 3; k -= 2) emit(1.0, s_[k - 2], s_[k - 1]);
        s_.clear();
    }

  private:
    std::vector<Point<T>> s_;
};

}  // namespace fsx
