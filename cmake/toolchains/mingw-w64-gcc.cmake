# Cross-builds 64-bit Windows console programs on Linux with MinGW-w64 GCC
# (the `windows` group of cmake/debian-packages.txt).

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

duo_require_program(CMAKE_C_COMPILER windows ${DUO_MINGW_TRIPLE}-gcc-posix)
duo_require_program(CMAKE_CXX_COMPILER windows ${DUO_MINGW_TRIPLE}-g++-posix)
duo_require_program(CMAKE_RC_COMPILER windows ${DUO_MINGW_TRIPLE}-windres)
# Every tool whose choice changes the shipped bytes is named, never searched:
# the strip that packaging runs writes the image's header again.
duo_require_program(CMAKE_STRIP windows ${DUO_MINGW_TRIPLE}-strip)
