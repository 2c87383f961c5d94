# Creates the tests' wine prefix once (wineboot -i takes seconds), quiet and headless.
#   cmake -DWINE=<wine64> -DWINESERVER=<wineserver> -DPREFIX=<dir> -DSTAMP=<file>
#         -P make_wine_prefix.cmake

set(log ${PREFIX}.log)
set(env ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY WINEPREFIX=${PREFIX}
        WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d)
# The server writes the registry files when it exits: wait for it.
execute_process(
    COMMAND ${env} ${WINE} wineboot -i
    OUTPUT_FILE ${log} ERROR_FILE ${log}
    RESULT_VARIABLE failed
    TIMEOUT 300)
if(NOT failed)
    execute_process(COMMAND ${env} ${WINESERVER} -w RESULT_VARIABLE failed TIMEOUT 120)
endif()
if(failed OR NOT EXISTS ${PREFIX}/system.reg)
    file(READ ${log} output)
    message(FATAL_ERROR "wineboot -i failed in ${PREFIX} (${failed}):\n${output}")
endif()
file(TOUCH ${STAMP})
