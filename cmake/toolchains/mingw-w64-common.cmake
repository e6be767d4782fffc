# What both MinGW-w64 toolchains share: the target, where its libraries live,
# and how a Windows program runs here (under wine).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUO_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_FIND_ROOT_PATH /usr/${DUO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/../Packages.cmake)

# Finds a tool the toolchain names, or stops the configure with the Debian
# packages that bring it: duo_require_program(<variable> <package group> <name>...)
function(duo_require_program variable group)
    find_program(${variable} NAMES ${ARGN} NO_CACHE)
    if(NOT ${variable})
        duo_install_hint(${group} hint)
        message(FATAL_ERROR "${ARGV2} not found. ${hint}")
    endif()
    set(${variable} "${${variable}}" PARENT_SCOPE)
endfunction()

# The target's programs run under wine wherever CMake or CTest runs one,
# through wine.sh, in a wine prefix of the build's own. The tests require it
# (tests/CMakeLists.txt); a build without tests does not.
find_program(DUO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
find_program(DUO_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine NO_CACHE)
if(DUO_WINE64 AND DUO_WINESERVER)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        sh ${CMAKE_CURRENT_LIST_DIR}/wine.sh ${CMAKE_BINARY_DIR}/wine ${DUO_WINE64} ${DUO_WINESERVER})
    # The environment of runs that end the prefix themselves (the suite, the
    # benchmark): wine is kept between their programs. Any other run ends
    # the wine it started.
    set(DUO_EMULATOR_KEPT_ENVIRONMENT DUO_WINE_KEEP=1)
endif()

# The binary checks read both compilers' programs with the same GNU objdump.
find_program(CMAKE_OBJDUMP NAMES ${DUO_MINGW_TRIPLE}-objdump)
