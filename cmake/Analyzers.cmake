# With DUO_LINT=ON (the lint and lint-windows presets), CMake runs clang-tidy
# (.clang-tidy: every finding an error) and cppcheck on every source of ours
# as it compiles it, with that compile's own flags, native or cross: a finding
# fails the build. GoogleTest, built here for the cross builds, is left out
# (tests/CMakeLists.txt).
option(DUO_LINT "Run clang-tidy and cppcheck on every source of ours as it compiles" OFF)
if(NOT DUO_LINT)
    return()
endif()

find_program(DUO_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
find_program(DUO_CPPCHECK NAMES cppcheck)
if(NOT DUO_CLANG_TIDY OR NOT DUO_CPPCHECK)
    duo_install_hint(analyzers hint)
    message(FATAL_ERROR "DUO_LINT needs clang-tidy and cppcheck. ${hint}")
endif()

# Our headers too, wherever they are in the tree.
set(tidy ${DUO_CLANG_TIDY} --quiet --header-filter=^${PROJECT_SOURCE_DIR}/)
set(CMAKE_C_CLANG_TIDY ${tidy})
set(CMAKE_CXX_CLANG_TIDY ${tidy})

set(cppcheck ${DUO_CPPCHECK} --enable=warning,style,performance,portability --inline-suppr
    --suppress=missingIncludeSystem --suppress=*:/usr/* --error-exitcode=1 --quiet)
if(WIN32)
    # cppcheck does not know the target's predefined macros.
    list(APPEND cppcheck --platform=win64 -D_WIN32 -D_WIN64 -D__MINGW32__ -D__MINGW64__)
endif()
set(CMAKE_C_CPPCHECK ${cppcheck} --std=c11)
set(CMAKE_CXX_CPPCHECK ${cppcheck} --std=c++20 --library=googletest)
