#pragma once

// The sink-based counting core: samples in, cycles out, in chunks of any size. countCycles,
// CycleCounter and the fused damage spectrum all count through it, so they agree to the bit.

#include <cstdint>
#include <vector>

#include "cycle_count.h"
#include "cycle_stacks.h"
#include "hysteresis_gate.h"
#include "turning_point_finder.h"

namespace fsx {

// The core on points of type T: turning points, the gate, then the counting stack. sink
// receives (double count, Point<T> from, Point<T> to) for each cycle in counting order.
template <class T, class Sink>
class BasicCycleStream {
  public:
    BasicCycleStream(const CountOptions& options, Sink& sink)
        : options_(options), sink_(sink), gate_(static_cast<T>(options.gate)) {}

    void push(const T* chunk, std::int64_t n) {
        if (n <= 0) return;
        finder_.push(chunk, n, next_, options_.omitNaN, [this](Point<T> p) { gated(p); });
        next_ += n;
    }

    // Ends the record: the last turning points and the residue. The stream is spent after.
    void finish() {
        finder_.finish([this](Point<T> p) { gated(p); });
        if (!gate_.passesAll()) gate_.finish([this](Point<T> p) { counted(p); });
        if (options_.method == CycleMethod::rangePair) {
            rangePairs_.finish(emitter());
            return;
        }
        switch (options_.residue) {
            case ResidueRule::half:
                countResidueAsHalves();
                break;
            case ResidueRule::repeat:
                countResidueRepeated();
                break;
            case ResidueRule::none:
                break;
        }
    }

  private:
    auto emitter() {
        return [this](double count, Point<T> from, Point<T> to) { sink_(count, from, to); };
    }

    void gated(Point<T> p) {
        if (gate_.passesAll()) {
            counted(p);
        } else {
            gate_.add(p, [this](Point<T> q) { counted(q); });
        }
    }

    void counted(Point<T> p) {
        if (options_.method == CycleMethod::rangePair) {
            rangePairs_.add(p, emitter());
        } else {
            rainflow_.add(p, emitter());
        }
    }

    // ASTM E1049: every neighbouring pair of the residue not yet counted, a half cycle; a
    // range of 0 is no cycle.
    void countResidueAsHalves() {
        const Point<T>* r = rainflow_.residueBegin();
        const Point<T>* end = rainflow_.residueEnd();
        for (; r != end && r + 1 != end; ++r) {
            if (rangeBetween(r->value, r[1].value) > 0) sink_(0.5, r[0], r[1]);
        }
    }

    // The residue followed by itself, as a history of its own: the same turning-point rules
    // and gate, then rainflow without a starting point, since a repeated block has none.
    // Counting the first copy closes nothing (its ranges decrease), so the cycles are those
    // the second copy closes, all full; what is left is the residue again and is dropped.
    void countResidueRepeated() {
        const std::vector<Point<T>> residue(rainflow_.residueBegin(), rainflow_.residueEnd());
        TurningPointFinder<T> finder;
        HysteresisGate<T> gate(static_cast<T>(options_.gate));
        RainflowStack<T> stack(false);
        auto count = [&](Point<T> p) { stack.add(p, emitter()); };
        auto gated = [&](Point<T> p) {
            if (gate.passesAll()) {
                count(p);
            } else {
                gate.add(p, count);
            }
        };
        for (int copy = 0; copy < 2; ++copy) {
            for (const Point<T>& p : residue) finder.add(p.value, p.index, gated);
        }
        finder.finish(gated);
        if (!gate.passesAll()) gate.finish(count);
    }

    CountOptions options_;
    Sink& sink_;
    std::int64_t next_ = 0;
    TurningPointFinder<T> finder_;
    HysteresisGate<T> gate_;
    RainflowStack<T> rainflow_;
    RangePairStack<T> rangePairs_;
};

// The double-precision stream that the counting functions use: sink(const Cycle&) receives
// each cycle in counting order.
template <class Sink>
class CycleStream {
  public:
    CycleStream(const CountOptions& options, Sink& sink) : adapter_{sink}, core_(options, adapter_) {}

    void push(const double* chunk, std::int64_t n) { core_.push(chunk, n); }
    void finish() { core_.finish(); }

  private:
    struct Adapter {
        Sink& sink;
        void operator()(double count, Point<double> from, Point<double> to) {
            sink(Cycle{count, from.value, to.value, from.index, to.index});
        }
    };
    Adapter adapter_;
    BasicCycleStream<double, Adapter> core_;
};

}  // namespace fsx
