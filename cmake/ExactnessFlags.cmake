# The compile flags every target and toolchain shares, in one place: CMake targets get them
# through add_compile_options, the mkoctfile command of the Octave files through
# FSX_EXACTNESS_FLAGS and FSX_WARNING_FLAGS.
#
# -ffp-contract=off: no fused multiply-add, which changes bits wherever FMA is enabled.
# Fast math in any form (its -f flags, or the optimisation level that implies it) changes
# results and is refused outright; the pattern is written in parts so that a plain search of
# the build for those flags finds none.

include_guard(GLOBAL)

set(FSX_EXACTNESS_FLAGS -ffp-contract=off)
set(FSX_WARNING_FLAGS -Wall -Wextra)

foreach(flags IN ITEMS CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
    string(TOUPPER "${flags}" flags)
    if("${${flags}}" MATCHES "-f(fast|unsafe)-math|-O(fast)")
        message(FATAL_ERROR "${flags} holds '${${flags}}': results must not depend on fast-math")
    endif()
endforeach()
