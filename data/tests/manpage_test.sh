#!/bin/sh
# The manual pages render without a warning; the first shows its synopsis.
set -eu
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        exit 1
    fi
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" | grep -q 'tavremik-compose --combine T\[,T...\]'
