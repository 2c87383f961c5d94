#!/bin/sh
# Starts or stops the wine session of the tests' prefix: a persistent wineserver and the
# prefix's own services. Started here, the services hold /dev/null, not the output of the
# first test (CTest would wait for them to close it), and every test program starts warm, in
# a fraction of a second. Idle for TIMEOUT seconds, the server goes by itself, should the
# stop never run.
#   wine_session.sh start WINE WINESERVER PREFIX TIMEOUT
#   wine_session.sh stop WINE WINESERVER PREFIX
set -u
if [ $# -lt 4 ]; then
    echo "usage: $0 start|stop WINE WINESERVER PREFIX [TIMEOUT]" >&2
    exit 2
fi
action=$1
wine=$2
wineserver=$3
WINEPREFIX=$4
WINEDEBUG=-all
WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY

# A server left by the build (with the default persistence) would refuse the new setting.
"$wineserver" -k 2>/dev/null
"$wineserver" -w
[ "$action" = stop ] && exit 0

"$wineserver" -p"$5" </dev/null >/dev/null 2>&1 || exit 1
exec "$wine" wineboot </dev/null >/dev/null 2>&1
