# Configures, builds and installs the parent project in tests/subproject,
# which takes this repository in with add_subdirectory, and fails unless:
# - every program of ours and the parent's consumer are built, and none of
#   our tests, benchmark or analyzers come along;
# - the consumer, which links duo::platform, keeps its signal dispositions
#   and a link line of its own (no option of ours on it);
# - the parent installs only what it installs itself, and gets no packaging
#   of ours.
# The parent builds in, and reaches our sources through, a folder whose name
# holds non-ASCII letters, spaces, parentheses and an apostrophe, as a user's
# folder may; natively, and with the MinGW-w64 toolchains of CROSS_TOOLCHAINS
# where they are installed.
#
# cmake -DSOURCE_DIR=... -DPARENT_DIR=... -DWORK_DIR=... [-DGENERATOR=...
#       -DC_COMPILER=... -DCXX_COMPILER=... -DTOOLCHAIN_FILE=... -DCROSS_TOOLCHAINS=...]
#       -P check.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
set(folder "${WORK_DIR}/jürgen o'brien (x)")
file(MAKE_DIRECTORY "${folder}")
file(CREATE_LINK "${SOURCE_DIR}" "${folder}/duo" SYMBOLIC)
set(build "${folder}/build")
set(configure_arguments -S "${PARENT_DIR}" -B "${build}" "-DDUO_SOURCE_DIR=${folder}/duo")
if(GENERATOR)
    list(APPEND configure_arguments -G "${GENERATOR}")
endif()
if(TOOLCHAIN_FILE)
    list(APPEND configure_arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
else()
    list(APPEND configure_arguments "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# Every program of ours, and the consumer, built in the parent's build.
function(check_programs_built build)
    file(STRINGS "${build}/duo_shipped_programs.txt" programs ENCODING UTF-8)
    if(NOT programs)
        message(FATAL_ERROR "The parent project knows no program of ours")
    endif()
    foreach(program IN LISTS programs ITEMS "${build}/consumer")
        if(NOT EXISTS "${program}" AND NOT EXISTS "${program}.exe")
            message(FATAL_ERROR "The parent project did not build ${program}")
        endif()
    endforeach()
endfunction()
check_programs_built("${build}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target help OUTPUT_VARIABLE targets)
foreach(ours IN ITEMS platform_test bench lint tidy format run dist package Continuous Experimental)
    if(targets MATCHES "(^|\n)${ours}:")
        message(FATAL_ERROR "Our target ${ours} came along into the parent project")
    endif()
endforeach()
if(EXISTS "${build}/duo/tests")
    message(FATAL_ERROR "Our tests came along into the parent project")
endif()

# The consumer's own process: the signal dispositions it started with.
if(NOT TOOLCHAIN_FILE)
    execute_process(COMMAND "${build}/consumer" OUTPUT_VARIABLE dispositions COMMAND_ERROR_IS_FATAL ANY)
    if(NOT dispositions STREQUAL "SIGPIPE default\nSIGXFSZ default\n")
        message(FATAL_ERROR "Linking duo::platform changed the consumer's signal dispositions:\n${dispositions}")
    endif()
endif()

# The consumer's link line: nothing of ours on it.
function(check_link_rule build)
    file(READ "${build}/build.ninja" rules)
    string(REGEX MATCH "build consumer(\\.exe)?:[^\n]*\n([ \t]+[^\n]*\n)*" consumer_rule "${rules}")
    if(NOT consumer_rule)
        message(FATAL_ERROR "No link rule for the consumer in ${build}/build.ninja")
    endif()
    foreach(option IN ITEMS --as-needed -timestamp --entry -nostdlib /ENTRY /Brepro)
        if(consumer_rule MATCHES "${option}")
            message(FATAL_ERROR "Our link option ${option} reached the consumer:\n${consumer_rule}")
        endif()
    endforeach()
endfunction()
if(GENERATOR MATCHES "Ninja")
    check_link_rule("${build}")
    # Each MinGW-w64 toolchain, where it is installed: configured, and the
    # consumer's link line checked (the time stamp lld is given for our
    # programs comes with the Clang toolchain). The first, GCC's, what ships,
    # also builds: GNU windres hands the folder's name on to a shell.
    foreach(toolchain IN LISTS CROSS_TOOLCHAINS)
        cmake_path(GET toolchain STEM name)
        execute_process(COMMAND "${CMAKE_COMMAND}" -S "${PARENT_DIR}" -B "${build}-${name}" -G "${GENERATOR}"
                                "-DDUO_SOURCE_DIR=${folder}/duo" "-DCMAKE_TOOLCHAIN_FILE=${toolchain}"
                        OUTPUT_QUIET ERROR_VARIABLE cross_error RESULT_VARIABLE cross_result)
        if(cross_result EQUAL 0)
            check_link_rule("${build}-${name}")
            list(GET CROSS_TOOLCHAINS 0 built)
            if(toolchain STREQUAL built)
                execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}-${name}"
                                OUTPUT_VARIABLE cross_output RESULT_VARIABLE cross_result)
                if(NOT cross_result EQUAL 0)
                    message(FATAL_ERROR "The parent project does not build with ${toolchain}:\n${cross_output}")
                endif()
                check_programs_built("${build}-${name}")
            endif()
        else()
            string(REGEX MATCH "[^\n]*(not found|Error)[^\n]*" cross_reason "${cross_error}")
            message(STATUS "Not checked with ${toolchain}: it does not configure here (${cross_reason})")
        endif()
    endforeach()
endif()

# Installation and packaging: the parent's alone.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${build}" --prefix "${build}/installed"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${build}/install_manifest.txt" installed ENCODING UTF-8)
list(FILTER installed EXCLUDE REGEX "/bin/consumer(\\.exe)?$")
if(installed)
    message(FATAL_ERROR "The parent installed files of ours: ${installed}")
endif()

# The link back to our sources goes: nothing else walks into a loop through it.
file(REMOVE "${folder}/duo")
message(STATUS "Taken in as a subproject, in a folder named ${folder}: every program built; the consumer's "
               "signals, link line and installation its own; nothing of our development or packaging came along")
