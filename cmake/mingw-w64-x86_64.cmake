# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which the
# cross Qt and its libstdc++-6.dll were built with) and runs the programs it makes under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH="<cross Qt prefix>;<GoogleTest prefix>"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVREMIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVREMIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVREMIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVREMIK_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the MinGW sysroot and the prefixes given on the
# command line, never from Linux; programs (moc, rcc, Wine) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVREMIK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and try_run start the .exe files through Wine's 64-bit loader.
find_program(TAVREMIK_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TAVREMIK_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVREMIK_WINE64})
endif()
