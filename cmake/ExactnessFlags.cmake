# The compile flags every target and toolchain shares, in one place: CMake targets get them
# through add_compile_options, the mkoctfile command of the Octave files through
# FSX_EXACTNESS_FLAGS and FSX_WARNING_FLAGS.
#
# -ffp-contract=off: no fused multiply-add, which changes bits wherever FMA is enabled.
# Fast-math (and -Ofast) changes results and is refused outright.

include_guard(GLOBAL)

set(FSX_EXACTNESS_FLAGS -ffp-contract=off)
set(FSX_WARNING_FLAGS -Wall -Wextra)

foreach(flags IN ITEMS CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
    string(TOUPPER "${flags}" flags)
    if("${${flags}}" MATCHES "-ffast-math|-Ofast|-funsafe-math-optimizations")
        message(FATAL_ERROR "${flags} holds '${${flags}}': results must not depend on fast-math")
    endif()
endforeach()
