# Usage requirements shared by the project's own targets. Each target links
# what it needs; nothing here is set globally.

# Warnings, per compiler. Whether they are errors is the preset's choice
# (CMAKE_COMPILE_WARNING_AS_ERROR).
add_library(duo_warnings INTERFACE)
target_compile_options(duo_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive- /utf-8>)

# What the shipped programs are built with. Their whole run is start-up, so
# they must not load the C++ runtime: no exceptions or RTTI that would need it,
# and on ELF platforms no DT_NEEDED entry for a library that nothing uses.
add_library(duo_lean_runtime INTERFACE)
target_compile_options(duo_lean_runtime INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-fno-exceptions -fno-rtti>
    $<$<CXX_COMPILER_ID:MSVC>:/GR->)
target_link_options(duo_lean_runtime INTERFACE
    $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<NOT:$<PLATFORM_ID:Windows,Darwin>>>:LINKER:--as-needed>)
