# Cross-builds 64-bit Windows console programs on Linux with MinGW-w64 GCC
# (Debian: g++-mingw-w64-x86-64-posix).

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

set(duo_packages "g++-mingw-w64-x86-64-posix")
duo_require_program(CMAKE_C_COMPILER ${duo_packages} ${DUO_MINGW_TRIPLE}-gcc-posix)
duo_require_program(CMAKE_CXX_COMPILER ${duo_packages} ${DUO_MINGW_TRIPLE}-g++-posix)
duo_require_program(CMAKE_RC_COMPILER ${duo_packages} ${DUO_MINGW_TRIPLE}-windres)
