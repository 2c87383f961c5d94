# The deliverables need neither the tests nor the test host: configures the source tree
# with FSX_BUILD_TESTS=OFF in a scratch tree, builds it, and checks that every MEX file of
# the Linux tree was made, linked against the stub libmx and libmex by soname.
#
#   cmake -DSOURCE_DIR=<dir> -DWORK_DIR=<dir> -DREADELF=<readelf> "-DFUNCTIONS=<f;...>"
#         [-DOCTAVE=ON] -P check_build_without_tests.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
                        -DFSX_BUILD_TESTS=OFF -DFSX_BUILD_BENCH=OFF -DFSX_BUILD_OCTAVE=${OCTAVE}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "configuring with FSX_BUILD_TESTS=OFF failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} -j 4
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "building with FSX_BUILD_TESTS=OFF failed:\n${output}")
endif()

set(files "")
foreach(function IN LISTS FUNCTIONS)
    list(APPEND files ${WORK_DIR}/mex/glnxa64/${function}.mexa64)
    if(OCTAVE)
        list(APPEND files ${WORK_DIR}/mex/octave/${function}.mex)
    endif()
endforeach()
foreach(file IN LISTS files)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "no ${file} after a build without tests")
    endif()
endforeach()
foreach(function IN LISTS FUNCTIONS)
    set(file ${WORK_DIR}/mex/glnxa64/${function}.mexa64)
    execute_process(COMMAND ${READELF} -dW ${file} OUTPUT_VARIABLE dynamic)
    if(NOT dynamic MATCHES "\\[libmx\\.so\\]" OR NOT dynamic MATCHES "\\[libmex\\.so\\]"
       OR dynamic MATCHES "\\((RPATH|RUNPATH)\\)")
        message(FATAL_ERROR "${file} must need libmx.so and libmex.so by name alone:\n${dynamic}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
list(JOIN files "\n  " text)
message(STATUS "built without tests:\n  ${text}")
