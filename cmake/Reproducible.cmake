# Reproducible builds: one commit gives the same bytes wherever and whenever
# it is built. Time stamps come from SOURCE_DATE_EPOCH when it is set, else
# from the last commit; build paths stay out of the binaries.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(DUO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        # Whoever owns the checkout: a build as another user reads the same time.
        execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE DUO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_result ERROR_QUIET)
    endif()
    if(NOT GIT_FOUND OR NOT git_result EQUAL 0 OR NOT DUO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(DUO_SOURCE_DATE_EPOCH 315532800)  # 1980-01-01, the earliest time a ZIP holds
    endif()
    # A new commit or checkout moves the time stamp.
    if(EXISTS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
    endif()
endif()

# What every compile of ours (duo_warnings_and_paths) and every link of a program
# (duo_program_start_and_link) adds for it.
if(MSVC)
    # Time stamps become a hash of the contents.
    set(DUO_REPRODUCIBLE_COMPILE_OPTIONS /Brepro)
    set(DUO_REPRODUCIBLE_LINK_OPTIONS /Brepro)
else()
    set(DUO_REPRODUCIBLE_COMPILE_OPTIONS
        $<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                                 -ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)
    set(DUO_REPRODUCIBLE_LINK_OPTIONS "")
    if(MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # lld writes the PE header's time stamp it is given.
        set(DUO_REPRODUCIBLE_LINK_OPTIONS LINKER:-Xlink=-timestamp:${DUO_SOURCE_DATE_EPOCH})
    endif()
endif()

# GNU ld takes the PE header's time stamp from SOURCE_DATE_EPOCH in its
# environment, so the program's link step gets one.
function(duo_link_time_stamp target)
    if(MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_target_properties(${target} PROPERTIES
            CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${DUO_SOURCE_DATE_EPOCH}")
    endif()
endfunction()
