# Cross-builds 64-bit Windows console programs on Linux with Clang and lld,
# against MinGW-w64's headers and GCC's C++ library for that target
# (Debian: clang, lld, g++-mingw-w64-x86-64-posix).

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

set(duo_packages "clang lld g++-mingw-w64-x86-64-posix")
duo_require_program(CMAKE_C_COMPILER ${duo_packages} clang clang-14)
duo_require_program(CMAKE_CXX_COMPILER ${duo_packages} clang++ clang++-14)
duo_require_program(DUO_LLD ${duo_packages} ld.lld ld.lld-14)
duo_require_program(CMAKE_RC_COMPILER ${duo_packages} llvm-windres llvm-windres-14 ${DUO_MINGW_TRIPLE}-windres)
set(CMAKE_C_COMPILER_TARGET ${DUO_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${DUO_MINGW_TRIPLE})

# Clang 14 looks for the C++ headers of the target's GCC under names Debian
# does not use (Debian's is .../x86_64-w64-mingw32/12-posix): say where.
file(GLOB duo_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${DUO_MINGW_TRIPLE}/*-posix)
if(NOT duo_gcc_dirs)
    message(FATAL_ERROR "MinGW-w64's GCC C++ library not found. On Debian: sudo apt-get install ${duo_packages}")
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
