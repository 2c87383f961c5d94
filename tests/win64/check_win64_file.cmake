# Checks a .mexw64 file from its PE headers: a 64-bit x86-64 DLL that exports mexFunction
# alone, imports only from libmx.dll, libmex.dll and Windows system DLLs (no compiler or
# OpenMP runtime DLL), and creates its arrays with mxCreateDoubleMatrix_<CREATE_CALL> alone.
#   cmake -DOBJDUMP=<x86_64-w64-mingw32-objdump> -DMEX_FILE=<file> [-DCREATE_CALL=700|730]
#         -P check_win64_file.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT CREATE_CALL)
    set(CREATE_CALL 700)
endif()
if(CREATE_CALL STREQUAL "700")
    set(other_call 730)
else()
    set(other_call 700)
endif()

execute_process(COMMAND ${OBJDUMP} -p ${MEX_FILE}
    OUTPUT_VARIABLE headers RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
    message(FATAL_ERROR "objdump cannot read ${MEX_FILE}: ${errors}")
endif()
set(faults "")

# Machine type x86-64 (AMD64) and the PE32+ optional header of a 64-bit image.
if(NOT headers MATCHES "file format pei-x86-64")
    list(APPEND faults "not an x86-64 PE image")
endif()
if(NOT headers MATCHES "\nMagic[\t ]+020b")
    list(APPEND faults "no PE32+ optional header")
endif()
if(NOT headers MATCHES "\nCharacteristics [^\n]*\n([\t ]+[a-z ]+\n)*[\t ]+DLL\n")
    list(APPEND faults "not a DLL")
endif()

# Exports: the lines of the [Ordinal/Name Pointer] table, up to the next blank line.
set(exports "")
if(headers MATCHES "\\[Ordinal/Name Pointer\\] Table\n(([\t ]+\\[ *[0-9]+\\] [^\n]+\n)*)")
    # Drop the "[ n] " columns first: a CMake list does not split inside brackets.
    string(REGEX REPLACE "[\t ]+\\[ *[0-9]+\\] " "" names "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[^\n]+" exports "${names}")
endif()
if(NOT exports STREQUAL "mexFunction")
    list(APPEND faults "exports [${exports}], expected mexFunction alone")
endif()

# Imports: each "DLL Name:" block, its member names on the lines after the column header.
string(REGEX MATCHALL "DLL Name: [^\n]+\n[^\n]*Member-Name[^\n]*\n([\t ]+[0-9a-f]+[\t ]+[0-9]+[\t ]+[^\n]+\n)*"
       blocks "${headers}")
set(dlls "")
foreach(block IN LISTS blocks)
    string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${block}")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND dlls ${dll})
    string(REGEX MATCHALL "\n[\t ]+[0-9a-f]+[\t ]+[0-9]+[\t ]+[^\n\t ]+" members "${block}")
    set(names "")
    foreach(member IN LISTS members)
        string(REGEX MATCH "[^\t ]+$" name "${member}")
        list(APPEND names ${name})
    endforeach()
    set(imports_${dll} ${names})
endforeach()
if(NOT dlls)
    list(APPEND faults "no import table found")
endif()

# What Windows itself provides; anything else (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll, libgomp-1.dll, ...) would have to be shipped beside the file.
set(system_dlls kernel32.dll msvcrt.dll ucrtbase.dll user32.dll advapi32.dll ntdll.dll)
foreach(dll IN LISTS dlls)
    if(dll STREQUAL "libmx.dll" OR dll STREQUAL "libmex.dll" OR dll IN_LIST system_dlls
       OR dll MATCHES "^api-ms-win-")
        continue()
    endif()
    list(APPEND faults "imports from ${dll}")
endforeach()

foreach(dll libmx.dll libmex.dll)
    if(NOT dll IN_LIST dlls)
        list(APPEND faults "imports nothing from ${dll}")
    endif()
endforeach()
if(NOT "mxCreateDoubleMatrix_${CREATE_CALL}" IN_LIST imports_libmx.dll)
    list(APPEND faults
         "does not import mxCreateDoubleMatrix_${CREATE_CALL} (imports: ${imports_libmx.dll})")
endif()
if("mxCreateDoubleMatrix_${other_call}" IN_LIST imports_libmx.dll)
    list(APPEND faults "imports mxCreateDoubleMatrix_${other_call}, not its create call")
endif()
if(NOT "mexErrMsgTxt" IN_LIST imports_libmex.dll AND NOT "mexErrMsgIdAndTxt" IN_LIST imports_libmex.dll)
    list(APPEND faults "imports no error call from libmex.dll (imports: ${imports_libmex.dll})")
endif()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${MEX_FILE}:\n  ${text}")
endif()
list(JOIN dlls ", " dll_text)
message(STATUS "${MEX_FILE}: x86-64 DLL, exports mexFunction only, imports from ${dll_text}; "
               "libmx.dll: ${imports_libmx.dll}; libmex.dll: ${imports_libmex.dll}")
