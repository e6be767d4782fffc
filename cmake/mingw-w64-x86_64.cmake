# Cross-builds 64-bit Windows console programs on Linux with MinGW-w64
# (Debian: g++-mingw-w64-x86-64-posix) and runs them under wine (Debian: wine,
# wine64) wherever CMake or CTest needs to run one.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DUO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DUO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs must run on a bare Windows: link the compiler's own runtime
# (libstdc++, libgcc, winpthread) in, so that only system DLLs are imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(DUO_WINE NAMES wine wine64)
if(DUO_WINE)
    # Quiet: wine's own diagnostics would land on the programs' stderr.
    set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${DUO_WINE})
endif()
