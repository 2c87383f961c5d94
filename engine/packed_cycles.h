#pragma once

// Cycles kept as their two sample indices, the half-cycle flag in the top bit of the second:
// 16 bytes a cycle, in fixed blocks that never move, so growing copies nothing.

#include <cstdint>
#include <memory>
#include <vector>

namespace fsx {

class PackedCycles {
  public:
    void add(std::int64_t start, std::int64_t end, bool half) {
        if (next_ == end_) grow();
        *next_++ = Entry{start, static_cast<std::uint64_t>(end) | (half ? kHalfBit : 0)};
    }

    std::int64_t size() const {
        return blocks_.empty() ? 0
                               : static_cast<std::int64_t>(blocks_.size() - 1) * kBlock +
                                     (next_ - blocks_.back().get());
    }

    // f(start, end, half) for every cycle in order.
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::int64_t n = b + 1 == blocks_.size() ? next_ - blocks_[b].get() : kBlock;
            const Entry* e = blocks_[b].get();
            for (std::int64_t k = 0; k < n; ++k) {
                f(e[k].start, static_cast<std::int64_t>(e[k].endAndHalf & ~kHalfBit),
                  (e[k].endAndHalf & kHalfBit) != 0);
            }
        }
    }

  private:
    struct Entry {
        std::int64_t start;
        std::uint64_t endAndHalf;
    };
    void grow() {
        blocks_.push_back(std::unique_ptr<Entry[]>(new Entry[kBlock]));  // not zeroed
        next_ = blocks_.back().get();
        end_ = next_ + kBlock;
    }

    static constexpr std::int64_t kBlock = 1 << 16;
    static constexpr std::uint64_t kHalfBit = std::uint64_t{1} << 63;
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    // The free part of the last block, as pointers: an index member could alias the entries
    // stored and would be reloaded after every one.
    Entry* next_ = nullptr;
    Entry* end_ = nullptr;
};

}  // namespace fsx
