#!/bin/sh
# Runs clang-tidy (the first argument) for CMake's CXX_CLANG_TIDY on every source but moc's
# output under *_autogen/: that code is Qt's, and only its own checks would quieten it.
# The source is the argument just before the "--" that starts the compile command.
tidy=$1
shift
source=
previous=
for argument in "$@"; do
    if [ "$argument" = -- ]; then
        source=$previous
        break
    fi
    previous=$argument
done
case "$source" in
    */*_autogen/*) exit 0 ;;
esac
exec "$tidy" "$@"
