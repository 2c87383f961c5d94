# The host calls a MEX file may import, from the one list mex/host/host_calls.txt:
#
#   fsx_host_calls(<library> <out_var>)       the calls of libmx or libmex, in list order
#   fsx_host_def_file(<library> <file>)       writes the .def file dlltool makes the win64
#                                             import library from
#   fsx_host_stub_library(<library> <target>) a Linux shared library of that name (soname
#                                             libmx.so, libmex.so) defining every call as a
#                                             stand-in, for MEX files to link against when no
#                                             host is at hand. The host's own library is
#                                             found by soname at load time instead.

include_guard(GLOBAL)

get_filename_component(FSX_HOST_CALLS_FILE ${CMAKE_CURRENT_LIST_DIR}/../mex/host/host_calls.txt
                       ABSOLUTE)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${FSX_HOST_CALLS_FILE})

function(fsx_host_calls library out_var)
    file(STRINGS ${FSX_HOST_CALLS_FILE} lines REGEX "^[ \t]*[A-Za-z]")
    set(calls "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*(libmx|libmex)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*$")
            message(FATAL_ERROR "${FSX_HOST_CALLS_FILE}: not 'libmx|libmex <call>': '${line}'")
        endif()
        if(CMAKE_MATCH_1 STREQUAL library)
            list(APPEND calls ${CMAKE_MATCH_2})
        endif()
    endforeach()
    if(NOT calls)
        message(FATAL_ERROR "${FSX_HOST_CALLS_FILE} lists no call of ${library}")
    endif()
    set(${out_var} ${calls} PARENT_SCOPE)
endfunction()

function(fsx_host_def_file library file)
    fsx_host_calls(${library} calls)
    list(JOIN calls "\n    " exports)
    # Rewritten only when the list changes, so the import library is not remade needlessly.
    file(CONFIGURE OUTPUT ${file} CONTENT
"; Made from mex/host/host_calls.txt: what a MEX file may import from ${library}.dll.
LIBRARY ${library}.dll
EXPORTS
    ${exports}
")
endfunction()

function(fsx_host_stub_library library target)
    if(TARGET ${target})
        return()
    endif()
    fsx_host_calls(${library} calls)
    set(definitions "")
    foreach(call IN LISTS calls)
        string(APPEND definitions "void ${call}(void) { standIn(\"${call}\"); }\n")
    endforeach()
    set(dir ${CMAKE_BINARY_DIR}/mex-host-stubs)
    file(CONFIGURE OUTPUT ${dir}/${library}_stub.c CONTENT
"/* Made from mex/host/host_calls.txt: link-time stand-ins for the calls of ${library}. A MEX
   file is loaded by a host that brings its own ${library}; reaching one of these is a fault. */
#include <stdio.h>
#include <stdlib.h>

static void standIn(const char* call) {
    fprintf(stderr, \"%s: the stub ${library} was loaded in place of the host's\\n\", call);
    abort();
}

${definitions}")
    add_library(${target} SHARED ${dir}/${library}_stub.c)
    string(REGEX REPLACE "^lib" "" name ${library})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name}
        LIBRARY_OUTPUT_DIRECTORY ${dir} C_VISIBILITY_PRESET default)
endfunction()
