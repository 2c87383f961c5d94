# Wine for the Windows tree's test programs: the prefix, made once at build time, and the
# CTest fixture "wine" that holds one persistent wineserver for the whole run, so that a
# test program starts warm. Every wine test carries the label "wine".

include_guard(GLOBAL)

set(FSX_WINE_TESTS OFF)
if(FSX_WINE AND FSX_WINESERVER AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(FSX_WINE_TESTS ON)
endif()
set(FSX_WINE_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

if(FSX_WINE_TESTS)
    set(stamp ${CMAKE_BINARY_DIR}/wineprefix.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DWINE=${FSX_WINE} -DWINESERVER=${FSX_WINESERVER}
                -DPREFIX=${FSX_WINEPREFIX} -DSTAMP=${stamp}
                -P ${FSX_WINE_SCRIPTS}/make_wine_prefix.cmake
        DEPENDS ${FSX_WINE_SCRIPTS}/make_wine_prefix.cmake
        COMMENT "wineboot: the tests' wine prefix in ${FSX_WINEPREFIX}"
        VERBATIM)
    add_custom_target(fsx_wine_prefix DEPENDS ${stamp})

    # Idle for this long, the server goes by itself (a run cut short never reaches the stop).
    set(persistence 30)
    add_test(NAME win64.wineserver_start
        COMMAND sh ${FSX_WINE_SCRIPTS}/wine_session.sh start ${FSX_WINE} ${FSX_WINESERVER}
                ${FSX_WINEPREFIX} ${persistence})
    add_test(NAME win64.wineserver_stop
        COMMAND sh ${FSX_WINE_SCRIPTS}/wine_session.sh stop ${FSX_WINE} ${FSX_WINESERVER}
                ${FSX_WINEPREFIX})
    set_tests_properties(win64.wineserver_start PROPERTIES FIXTURES_SETUP wine LABELS wine)
    set_tests_properties(win64.wineserver_stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
endif()

# Stands for a wine test when wine is missing: skipped, or a failure under CI=true.
function(fsx_add_wine_missing_test name)
    add_test(NAME ${name} COMMAND sh ${FSX_WINE_SCRIPTS}/missing_tool.sh ${name} wine64)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS wine)
endfunction()

# The GoogleTest cases of a Windows test program, one CTest entry each, run under wine.
#   fsx_add_wine_gtest(<target> TEST_PREFIX <prefix>)
function(fsx_add_wine_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX" "")
    if(NOT FSX_WINE_TESTS)
        fsx_add_wine_missing_test(${arg_TEST_PREFIX}${target})
        return()
    endif()
    # Listing the cases runs the program under wine at build time: the prefix comes first.
    add_dependencies(${target} fsx_wine_prefix)
    gtest_discover_tests(${target} TEST_PREFIX ${arg_TEST_PREFIX} DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS wine FIXTURES_REQUIRED wine)
endfunction()

# One run of a Windows test program under wine.
#   fsx_add_wine_test(NAME <name> COMMAND <target> <argument>...)
function(fsx_add_wine_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "COMMAND")
    if(NOT FSX_WINE_TESTS)
        fsx_add_wine_missing_test(${arg_NAME})
        return()
    endif()
    list(GET arg_COMMAND 0 target)
    add_dependencies(${target} fsx_wine_prefix)
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set_tests_properties(${arg_NAME} PROPERTIES LABELS wine FIXTURES_REQUIRED wine
        SKIP_RETURN_CODE 77)
endfunction()
