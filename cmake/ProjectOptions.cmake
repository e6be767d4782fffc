# The usage requirements our own targets share. Each target links what it
# needs; nothing here is set globally, and none of it passes anything to the
# link line of whoever links a library of ours. Options are chosen by the
# compiler's front end: MSVC is also clang-cl, whose compiler ID is Clang.
#   duo_warnings_and_paths       our warnings, and no build paths in what is
#                                built: every target of our own, tests included
#   duo_compile_without_runtime  code that needs no runtime library: the
#                                shipped programs and their libraries
#   duo_static_runtime           the runtime linked in: MinGW-w64 tests and
#                                fixtures, which use it
# How a shipped program starts and links (its start code, and on Windows
# duo_link_without_runtime) is duo_program_start_and_link, in platform/.

# Warnings (whether they are errors is the preset's choice,
# CMAKE_COMPILE_WARNING_AS_ERROR), standard conformance and source encoding
# for MSVC, and no build paths in what is built (cmake/Reproducible.cmake).
add_library(duo_warnings_and_paths INTERFACE)
target_compile_options(duo_warnings_and_paths INTERFACE ${DUO_REPRODUCIBLE_COMPILE_OPTIONS})
if(MSVC)
    target_compile_options(duo_warnings_and_paths INTERFACE /W4 $<$<COMPILE_LANGUAGE:CXX>:/permissive-> /utf-8)
else()
    target_compile_options(duo_warnings_and_paths INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endif()

# The shipped programs' whole run is start-up, so they must not load the C++
# runtime: no exceptions or RTTI that would need it. On Windows they have no C
# runtime at all (see platform/): with MSVC, no stack cookies (/GS), whose
# checks live there.
#
# Every stack frame of ours fits in one page, so that none needs stack probes
# (a large buffer on the stack is a mistake here). The Windows builds refuse
# a bigger frame: the MinGW-w64 compilers at compile time, MSVC at link time,
# as its probe (__chkstk) comes with the C runtime we do not link. Elsewhere
# it is a warning.
add_library(duo_compile_without_runtime INTERFACE)
target_link_libraries(duo_compile_without_runtime INTERFACE duo_warnings_and_paths)
if(MSVC)
    target_compile_options(duo_compile_without_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:/GR- /EHs-c-> /GS-)
    target_compile_definitions(duo_compile_without_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:_HAS_EXCEPTIONS=0>)
else()
    target_compile_options(duo_compile_without_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
                                                      -Wframe-larger-than=4096)
    if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(duo_compile_without_runtime INTERFACE -Werror=frame-larger-than=4096)
    elseif(WIN32)
        target_compile_options(duo_compile_without_runtime INTERFACE -Werror=frame-larger-than)
    endif()
endif()

# MinGW-w64 programs that use the compiler's runtime (the tests; the shipped
# programs use none) link it in, so that they run on a bare Windows, or here
# under wine, with system DLLs alone.
add_library(duo_static_runtime INTERFACE)
if(MINGW)
    target_link_options(duo_static_runtime INTERFACE -static)
endif()
