#pragma once

// The counting stacks of the double-precision core, templated on the point type. Only the
// window ending at the newest point is examined: after a count the windows below it are
// unchanged and had failed, so this equals erasing the counted points and starting again.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "turning_point_finder.h"

namespace fsx {

// std::fabs clears the sign bit: no branch on the data.
template <class T>
T rangeBetween(T a, T b) {
    return std::fabs(a - b);
}

// Rainflow on a stack. The three-point rule (ASTM E1049): with X the older and Y the newer
// of the two ranges of the newest three points, X <= Y and X > 0 counts X; a count that
// touches the starting point is a half cycle and moves the start up one, any other a full
// cycle whose two points are removed. The four-point rule, for a history that repeats and so
// has no starting point: of the newest four points A B C D, the range B-C is a full cycle
// when it is above 0 and no larger than A-B and C-D; nothing is counted at the bottom, so
// the points left are the whole residue.
template <class T>
class RainflowStack {
  public:
    enum class Rule { threePoint, fourPoint };

    explicit RainflowStack(Rule rule = Rule::threePoint) : rule_(rule) {}

    // Takes m points in order; emit(count, from, to) receives each cycle.
    template <class Emit>
    void add(const Point<T>* p, std::size_t m, Emit&& emit) {
        if (base_ >= kCompactAt && 2 * base_ >= top_) {
            std::copy(s_.begin() + static_cast<std::ptrdiff_t>(base_),
                      s_.begin() + static_cast<std::ptrdiff_t>(top_), s_.begin());
            top_ -= base_;
            base_ = 0;
        }
        if (s_.size() < top_ + m) s_.resize(std::max(top_ + m, 2 * s_.size()));
        if (rule_ == Rule::threePoint) {
            addThreePoint(p, m, emit);
        } else {
            addFourPoint(p, m, emit);
        }
    }

    // The points not counted, oldest first.
    const Point<T>* residueBegin() const { return s_.data() + base_; }
    const Point<T>* residueEnd() const { return s_.data() + top_; }

  private:
    template <class Emit>
    void addThreePoint(const Point<T>* p, std::size_t m, Emit& emit) {
        Point<T>* s = s_.data();
        std::size_t base = base_;
        std::size_t n = top_;  // points on the stack
        for (std::size_t i = 0; i < m; ++i) {
            s[n++] = p[i];
            while (n - base >= 3) {
                const T x = rangeBetween(s[n - 3].value, s[n - 2].value);
                const T y = rangeBetween(s[n - 2].value, s[n - 1].value);
                if (!(x <= y && x > 0)) break;
                if (n - 3 == base) {
                    emit(0.5, s[base], s[base + 1]);
                    ++base;
                } else {
                    emit(1.0, s[n - 3], s[n - 2]);
                    s[n - 3] = s[n - 1];
                    n -= 2;
                }
            }
        }
        base_ = base;
        top_ = n;
    }

    template <class Emit>
    void addFourPoint(const Point<T>* p, std::size_t m, Emit& emit) {
        Point<T>* s = s_.data();
        std::size_t n = top_;
        for (std::size_t i = 0; i < m; ++i) {
            s[n++] = p[i];
            while (n >= 4) {
                const T inner = rangeBetween(s[n - 3].value, s[n - 2].value);
                const T before = rangeBetween(s[n - 4].value, s[n - 3].value);
                const T after = rangeBetween(s[n - 2].value, s[n - 1].value);
                if (!(inner > 0 && inner <= before && inner <= after)) break;
                emit(1.0, s[n - 3], s[n - 2]);
                s[n - 3] = s[n - 1];
                n -= 2;
            }
        }
        top_ = n;
    }

    static constexpr std::size_t kCompactAt = 1024;
    Rule rule_;
    std::vector<Point<T>> s_;
    std::size_t base_ = 0;  // s_[base_] is the starting point of the three-point rule
    std::size_t top_ = 0;   // s_[base_..top_) are the waiting points
};

// Range-pair counting: not X > Y counts X as a full cycle (also a range of 0) and removes its
// two points. At the end, with three or more points left, their ranges strictly decrease, so
// a reversed scan counts its first window each time: the pairs are taken from the newest
// end, two points at a time, while three or more remain.
template <class T>
class RangePairStack {
  public:
    template <class Emit>
    void add(const Point<T>* p, std::size_t m, Emit&& emit) {
        if (s_.size() < top_ + m) s_.resize(std::max(top_ + m, 2 * s_.size()));
        Point<T>* s = s_.data();
        std::size_t n = top_;
        for (std::size_t i = 0; i < m; ++i) {
            s[n++] = p[i];
            while (n >= 3) {
                const T x = rangeBetween(s[n - 3].value, s[n - 2].value);
                const T y = rangeBetween(s[n - 2].value, s[n - 1].value);
                if (x > y) break;
                emit(1.0, s[n - 3], s[n - 2]);
                s[n - 3] = s[n - 1];
                n -= 2;
            }
        }
        top_ = n;
    }

    // Counts the tail; each pair is given in time order (from the earlier point).
    template <class Emit>
    void finish(Emit&& emit) {
        for (std::size_t k = top_; k >= 3; k -= 2) emit(1.0, s_[k - 2], s_[k - 1]);
        top_ = 0;
    }

  private:
    std::vector<Point<T>> s_;
    std::size_t top_ = 0;  // points on the stack
};

}  // namespace fsx
