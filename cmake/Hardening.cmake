# The hardening every Windows image of ours carries, in one place: the link
# options that set it (duo_link_without_runtime) and the flags the binary check
# then requires of the image (binary.*). One row per property: MSVC's option,
# GNU ld's, lld's (MinGW-w64 spelling), and the image's flag. "-": that
# linker cannot set it, and its images are not checked for it.
set(duo_image_hardening
    # ASLR (Windows also needs a base relocation table, see start.c)
    /DYNAMICBASE   --dynamicbase     --dynamicbase     DYNAMIC_BASE
    # ASLR over the whole 64-bit address space
    /HIGHENTROPYVA --high-entropy-va --high-entropy-va HIGH_ENTROPY_VA
    # DEP
    /NXCOMPAT      --nxcompat        --nxcompat        NX_COMPAT
    /TSAWARE       --tsaware         --tsaware         TERMINAL_SERVER_AWARE
    # CET shadow stacks: GNU ld 2.40 has no option for it
    /CETCOMPAT     -                 -Xlink=-cetcompat CET_COMPAT)

# What this build's linker is given (duo_hardening_link_options) and what
# the binary check requires of its images (duo_hardening_flags).
function(duo_hardening_of_this_linker)
    if(MSVC)
        set(column 0)
        set(prefix "")
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(column 2)  # Clang's MinGW-w64 toolchain links with lld
        set(prefix LINKER:)
    else()
        set(column 1)
        set(prefix LINKER:)
    endif()
    set(rows ${duo_image_hardening})
    while(rows)
        list(POP_FRONT rows msvc gnu_ld lld flag)
        set(options ${msvc} ${gnu_ld} ${lld})
        list(GET options ${column} option)
        if(NOT option STREQUAL "-")
            list(APPEND link_options ${prefix}${option})
            list(APPEND flags ${flag})
        endif()
    endwhile()
    set(duo_hardening_link_options ${link_options} PARENT_SCOPE)
    set(duo_hardening_flags ${flags} PARENT_SCOPE)
endfunction()
if(WIN32)
    duo_hardening_of_this_linker()
endif()
