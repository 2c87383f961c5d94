# Checks a .mexa64 file: it needs libmx.so and libmex.so by name, carries no RPATH or
# RUNPATH, and exports mexFunction alone.
#   cmake -DREADELF=<readelf> -DMEX_FILE=<file> -P check_glnxa64_file.cmake

execute_process(COMMAND ${READELF} -dW ${MEX_FILE}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf cannot read ${MEX_FILE}")
endif()
foreach(library libmx.so libmex.so)
    if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[${library}\\]")
        message(FATAL_ERROR "${MEX_FILE} does not need ${library}:\n${dynamic}")
    endif()
endforeach()
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)")
    message(FATAL_ERROR "${MEX_FILE} carries a library search path:\n${dynamic}")
endif()

execute_process(COMMAND ${READELF} --dyn-syms -W ${MEX_FILE}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf cannot list the symbols of ${MEX_FILE}")
endif()
# Num: Value Size Type Bind Vis Ndx Name -- defined (Ndx not UND) global or weak symbols.
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +[A-Z_]+ +(GLOBAL|WEAK|GNU_UNIQUE) +[A-Z]+ +([0-9]+|ABS|COM) +([^ @]+)")
        list(APPEND exported ${CMAKE_MATCH_3})
    endif()
endforeach()
if(NOT exported STREQUAL "mexFunction")
    message(FATAL_ERROR "${MEX_FILE} must export mexFunction alone, exports: ${exported}")
endif()
message(STATUS "${MEX_FILE}: needs libmx.so and libmex.so, exports mexFunction only")
