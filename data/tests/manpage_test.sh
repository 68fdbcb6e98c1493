#!/bin/sh
# The manual page renders without a warning and shows its synopsis.
set -eu
page=$1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
fi
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" | grep -q 'tavremik-compose --combine T\[,T...\]'
