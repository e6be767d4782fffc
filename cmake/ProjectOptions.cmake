# Usage requirements shared by the project's own targets. Each target links
# what it needs; nothing here is set globally. Options are chosen by the
# compiler's front end: MSVC is also clang-cl, whose compiler ID is Clang.

# Warnings. Whether they are errors is the preset's choice
# (CMAKE_COMPILE_WARNING_AS_ERROR).
add_library(duo_warnings INTERFACE)
if(MSVC)
    target_compile_options(duo_warnings INTERFACE /W4)
else()
    target_compile_options(duo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endif()

# What the shipped programs and their libraries are compiled with. Their
# whole run is start-up, so they must not load the C++ runtime: no
# exceptions or RTTI that would need it. On Windows they have no C runtime at
# all (see platform/): with MSVC, no stack cookies (/GS), whose checks live
# there. Compile requirements only: a library passes nothing to the link line
# of whoever links it.
#
# Every stack frame of ours fits in one page, so that none needs stack probes
# (a large buffer on the stack is a mistake here). The Windows builds refuse
# a bigger frame: the MinGW-w64 compilers at compile time, MSVC at link time,
# as its probe (__chkstk) comes with the C runtime we do not link. Elsewhere
# it is a warning.
add_library(duo_lean_runtime INTERFACE)
target_link_libraries(duo_lean_runtime INTERFACE duo_reproducible)
if(MSVC)
    target_compile_options(duo_lean_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:/GR- /EHs-c-> /GS-)
    target_compile_definitions(duo_lean_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:_HAS_EXCEPTIONS=0>)
else()
    target_compile_options(duo_lean_runtime INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
                                                      -Wframe-larger-than=4096)
    if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(duo_lean_runtime INTERFACE -Werror=frame-larger-than=4096)
    elseif(WIN32)
        target_compile_options(duo_lean_runtime INTERFACE -Werror=frame-larger-than)
    endif()
endif()

# How the shipped programs alone are linked: on ELF platforms no DT_NEEDED
# entry for a library that nothing uses; the reproducible time stamps.
add_library(duo_program_link INTERFACE)
target_link_libraries(duo_program_link INTERFACE duo_reproducible_link)
if(NOT MSVC AND NOT WIN32 AND NOT APPLE)
    target_link_options(duo_program_link INTERFACE LINKER:--as-needed)
endif()

# Standard conformance and source encoding for MSVC, for every target of ours.
add_library(duo_language INTERFACE)
if(MSVC)
    target_compile_options(duo_language INTERFACE $<$<COMPILE_LANGUAGE:CXX>:/permissive-> /utf-8)
endif()
target_link_libraries(duo_warnings INTERFACE duo_language)

# MinGW-w64 programs that use the compiler's runtime (the tests; the shipped
# programs use none) link it in, so that they run on a bare Windows, or here
# under wine, with system DLLs alone.
add_library(duo_static_runtime INTERFACE)
if(MINGW)
    target_link_options(duo_static_runtime INTERFACE -static)
endif()
