# Cross-builds 64-bit Windows console programs on Linux with Clang and lld,
# against MinGW-w64's headers and GCC's C++ library for that target (the
# `windows-clang` group of cmake/debian-packages.txt).

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

duo_require_program(CMAKE_C_COMPILER windows-clang clang clang-14)
duo_require_program(CMAKE_CXX_COMPILER windows-clang clang++ clang++-14)
duo_require_program(DUO_LLD windows-clang ld.lld ld.lld-14)
duo_require_program(CMAKE_RC_COMPILER windows-clang llvm-windres llvm-windres-14 ${DUO_MINGW_TRIPLE}-windres)
# Every tool whose choice changes the shipped bytes is named, never searched:
# the strip that packaging runs writes the image's header again, and the host's
# GNU strip would stamp it with the current time.
duo_require_program(CMAKE_STRIP windows-clang llvm-strip llvm-strip-14)
set(CMAKE_C_COMPILER_TARGET ${DUO_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${DUO_MINGW_TRIPLE})

# Clang 14 looks for the C++ headers of the target's GCC under names Debian
# does not use (Debian's is .../x86_64-w64-mingw32/12-posix): say where.
file(GLOB duo_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${DUO_MINGW_TRIPLE}/*-posix)
if(NOT duo_gcc_dirs)
    duo_install_hint(windows-clang hint)
    message(FATAL_ERROR "MinGW-w64's GCC C++ library not found. ${hint}")
endif()
list(SORT duo_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET duo_gcc_dirs 0 duo_gcc_dir)
string(JOIN " " CMAKE_CXX_FLAGS_INIT
    -isystem ${duo_gcc_dir}/include/c++
    -isystem ${duo_gcc_dir}/include/c++/${DUO_MINGW_TRIPLE}
    -isystem ${duo_gcc_dir}/include/c++/backward)

# lld, and GCC's runtime libraries. Linked statically (as the tests are), its
# libgcc_eh keeps thread-local data through winpthread, which Clang's driver
# does not add by itself (lld finds archives in any order).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${duo_gcc_dir} -lpthread")
