# Cross toolchain for the 64-bit Windows files: mingw-w64, posix thread model (the win32
# model has no std::mutex, which GoogleTest needs), everything linked statically so that a
# module needs only Windows system DLLs and the host's libmx and libmex.
#
#   cmake -S . -B build/win64 --toolchain cmake/mingw-w64-x86_64.cmake
#
# Test programs run under wine (CMAKE_CROSSCOMPILING_EMULATOR), quiet, headless and in a
# prefix of the build tree's own; without wine the tree still builds, and its wine tests
# report themselves as skipped.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FSX_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${FSX_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${FSX_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${FSX_MINGW_TRIPLET}-windres)
find_program(FSX_MINGW_DLLTOOL NAMES ${FSX_MINGW_TRIPLET}-dlltool REQUIRED)
find_program(FSX_MINGW_OBJDUMP NAMES ${FSX_MINGW_TRIPLET}-objdump REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${FSX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc, libstdc++ or winpthread DLL: a file that needs one fails to load (error 126)
# on a machine without it, and a C++ exception crosses our DLLs only with one runtime each.
# A DLL exporting all its symbols (no .def) must not re-export the runtime it carries, or
# every module linked to it gets two definitions of the unwinder: ld leaves out libgcc and
# libstdc++ by itself, not these.
# GCC does not align the Windows stack to 32 bytes for the spills of AVX registers, but
# emits aligned moves for them: the assembler turns every aligned vector move into an
# unaligned one, which has the same result and costs nothing on aligned data.
# The C runtime's own printf family knows no %zu or %lld: mingw's conforming one does.
foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_INIT "-Wa,-muse-unaligned-vector-move -D__USE_MINGW_ANSI_STDIO=1")
endforeach()

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
foreach(kind SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -Wl,--exclude-libs,libgcc_eh.a:libpthread.a:libwinpthread.a")
endforeach()

# OpenMP from libgomp.a, so that a file needs no libgomp-1.dll: FindOpenMP would pick the
# import library of the DLL.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgomp.a
                OUTPUT_VARIABLE FSX_MINGW_LIBGOMP OUTPUT_STRIP_TRAILING_WHITESPACE)
if(IS_ABSOLUTE "${FSX_MINGW_LIBGOMP}")
    set(OpenMP_gomp_LIBRARY ${FSX_MINGW_LIBGOMP} CACHE FILEPATH "libgomp, linked statically")
endif()

# Debian installs wine64 outside PATH.
find_program(FSX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(FSX_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(FSX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The wine prefix the tests run in")
if(EXISTS "${FSX_WINE}" AND EXISTS "${FSX_WINESERVER}")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        WINEPREFIX=${FSX_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
        ${FSX_WINE})
endif()
