#pragma once

// Seeded test and benchmark signals.

#include <cstdint>
#include <random>
#include <vector>

namespace fsx::signals {

enum class Kind {
    gaussian,
    smallIntegers,     // plateaus and equal neighbours
    quantisedLowPass,  // plateau-rich, like a quantised sensor record
    sameFloat,         // distinct doubles that round to the same float
    nonFinite,         // NaN and +-Inf among Gaussian samples
    growing,           // amplitude grows along the signal
    decaying,          // amplitude decays along the signal
    tiny,              // differences whose products underflow
    constant,
};

inline constexpr Kind kAllKinds[] = {Kind::gaussian,  Kind::smallIntegers, Kind::quantisedLowPass,
                                     Kind::sameFloat, Kind::nonFinite,     Kind::growing,
                                     Kind::decaying,  Kind::tiny,          Kind::constant};

const char* name(Kind kind);

std::vector<double> make(Kind kind, std::size_t n, std::uint64_t seed);

std::vector<double> gaussian(std::size_t n, std::uint64_t seed);

// 0.001, -0.002, 0.003, ...: every range exceeds the one before it.
std::vector<double> growingAlternation(std::size_t n);

}  // namespace fsx::signals
