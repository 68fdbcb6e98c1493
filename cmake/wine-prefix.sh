#!/bin/sh
# The Wine prefix that the Windows build's tests run in.
#   wine-prefix.sh PREFIX         makes it once (wineboot, then Wine's own fonts in C:\windows\Fonts,
#                                 which a new prefix lacks) and starts its server and services
#   wine-prefix.sh PREFIX stop    stops them again
# The server and services are started here, with no test's output attached: otherwise the
# first test would start them and ctest would wait for them to let go of its output.
set -eu
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=
if [ "${2:-}" = stop ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi
if [ ! -f "$prefix/.tavremik-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    touch "$prefix/.tavremik-ready"
fi
wineserver -p >/dev/null 2>&1 </dev/null
wineboot >/dev/null 2>&1 </dev/null
