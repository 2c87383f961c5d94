#pragma once

// Scoped settings of the calling thread for the kernel tests: the OpenMP default team and
// the MXCSR flags. Each puts the old value back, also when an assertion leaves the test.

#include <omp.h>
#include <xmmintrin.h>

namespace fsx::test {

inline constexpr unsigned kFlushToZero = 0x8000;
inline constexpr unsigned kDenormalsAreZero = 0x0040;
inline constexpr unsigned kFlushBits = kFlushToZero | kDenormalsAreZero;

// Sets the default team size for the kernel's region.
class DefaultTeam {
  public:
    explicit DefaultTeam(int threads) : saved_(omp_get_max_threads()) {
        omp_set_num_threads(threads);
    }
    ~DefaultTeam() { omp_set_num_threads(saved_); }
    DefaultTeam(const DefaultTeam&) = delete;
    DefaultTeam& operator=(const DefaultTeam&) = delete;

  private:
    int saved_;
};

// Sets MXCSR bits on the calling thread (as a fast-math library loaded by the host does for
// good).
class CallerFlags {
  public:
    explicit CallerFlags(unsigned bits) : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | bits); }
    ~CallerFlags() { _mm_setcsr(saved_); }
    CallerFlags(const CallerFlags&) = delete;
    CallerFlags& operator=(const CallerFlags&) = delete;

  private:
    unsigned saved_;
};

}  // namespace fsx::test
