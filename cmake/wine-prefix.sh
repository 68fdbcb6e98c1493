#!/bin/sh
# Makes the Wine prefix the Windows build's tests run in, once: wineboot, then Wine's own fonts
# in C:\windows\Fonts, which a new prefix lacks (Qt's windows platform needs them for Tahoma).
set -eu
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=
if [ ! -f "$prefix/.tavremik-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    touch "$prefix/.tavremik-ready"
fi
