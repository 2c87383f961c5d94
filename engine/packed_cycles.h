#pragma once

// Cycles kept as their two sample indices, the half-cycle flag in the top bit of the second:
// 16 bytes a cycle, in fixed blocks that never move, so growing copies nothing.

#include <cstdint>
#include <memory>
#include <vector>

namespace fsx {

class PackedCycles {
  public:
    struct Entry {
        std::int64_t start;
        std::uint64_t endAndHalf;
        std::int64_t end() const { return static_cast<std::int64_t>(endAndHalf & ~kHalfBit); }
        bool half() const { return (endAndHalf & kHalfBit) != 0; }
    };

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
        forEachBlock([&](const Entry* e, std::int64_t n) {
            for (std::int64_t k = 0; k < n; ++k) f(e[k].start, e[k].end(), e[k].half());
        });
    }

    // f(entries, n) for each block in order, for passes that look ahead within a block.
    template <class F>
    void forEachBlock(F&& f) const {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::int64_t n = b + 1 == blocks_.size() ? next_ - blocks_[b].get() : kBlock;
            f(static_cast<const Entry*>(blocks_[b].get()), n);
        }
    }

  private:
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
