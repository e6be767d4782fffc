# Configures, builds and installs the parent project in tests/subproject,
# which takes this repository in with add_subdirectory, and fails unless:
# - every program of ours and the parent's consumer are built, and none of
#   our tests, benchmark or analyzers come along;
# - the consumer, which links duo::platform, keeps its signal dispositions
#   and a link line of its own (no option of ours on it);
# - the parent installs only what it installs itself, and gets no packaging
#   of ours.
#
# cmake -DSOURCE_DIR=... -DPARENT_DIR=... -DWORK_DIR=... [-DGENERATOR=...
#       -DC_COMPILER=... -DCXX_COMPILER=... -DTOOLCHAIN_FILE=... -DCROSS_TOOLCHAIN=...]
#       -P check.cmake

file(REMOVE_RECURSE "${WORK_DIR}" "${WORK_DIR}-cross")
set(configure_arguments -S "${PARENT_DIR}" -B "${WORK_DIR}" "-DDUO_SOURCE_DIR=${SOURCE_DIR}")
if(GENERATOR)
    list(APPEND configure_arguments -G "${GENERATOR}")
endif()
if(TOOLCHAIN_FILE)
    list(APPEND configure_arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
else()
    list(APPEND configure_arguments "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(STRINGS "${WORK_DIR}/duo_programs.txt" programs ENCODING UTF-8)
if(NOT programs)
    message(FATAL_ERROR "The parent project knows no program of ours")
endif()
foreach(program IN LISTS programs ITEMS "${WORK_DIR}/consumer")
    if(NOT EXISTS "${program}" AND NOT EXISTS "${program}.exe")
        message(FATAL_ERROR "The parent project did not build ${program}")
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target help OUTPUT_VARIABLE targets)
foreach(ours IN ITEMS platform_test bench lint tidy format run dist package Continuous Experimental)
    if(targets MATCHES "(^|\n)${ours}:")
        message(FATAL_ERROR "Our target ${ours} came along into the parent project")
    endif()
endforeach()
if(EXISTS "${WORK_DIR}/duo/tests")
    message(FATAL_ERROR "Our tests came along into the parent project")
endif()

# The consumer's own process: the signal dispositions it started with.
if(NOT TOOLCHAIN_FILE)
    execute_process(COMMAND "${WORK_DIR}/consumer" OUTPUT_VARIABLE dispositions COMMAND_ERROR_IS_FATAL ANY)
    if(NOT dispositions STREQUAL "SIGPIPE default\nSIGXFSZ default\n")
        message(FATAL_ERROR "Linking duo::platform changed the consumer's signal dispositions:\n${dispositions}")
    endif()
endif()

# The consumer's link line: nothing of ours on it.
function(check_link_rule work_dir)
    file(READ "${work_dir}/build.ninja" rules)
    string(REGEX MATCH "build consumer(\\.exe)?:[^\n]*\n([ \t]+[^\n]*\n)*" consumer_rule "${rules}")
    if(NOT consumer_rule)
        message(FATAL_ERROR "No link rule for the consumer in ${work_dir}/build.ninja")
    endif()
    foreach(option IN ITEMS --as-needed -timestamp --entry -nostdlib /ENTRY /Brepro)
        if(consumer_rule MATCHES "${option}")
            message(FATAL_ERROR "Our link option ${option} reached the consumer:\n${consumer_rule}")
        endif()
    endforeach()
endfunction()
if(GENERATOR MATCHES "Ninja")
    check_link_rule("${WORK_DIR}")
    # The time stamp that lld is given for our programs comes with the Clang
    # MinGW-w64 toolchain: configured too, where it is installed.
    if(CROSS_TOOLCHAIN)
        execute_process(COMMAND "${CMAKE_COMMAND}" -S "${PARENT_DIR}" -B "${WORK_DIR}-cross" -G "${GENERATOR}"
                                "-DDUO_SOURCE_DIR=${SOURCE_DIR}" "-DCMAKE_TOOLCHAIN_FILE=${CROSS_TOOLCHAIN}"
                        OUTPUT_QUIET ERROR_VARIABLE cross_error RESULT_VARIABLE cross_result)
        if(cross_result EQUAL 0)
            check_link_rule("${WORK_DIR}-cross")
        else()
            string(REGEX MATCH "[^\n]*(not found|Error)[^\n]*" cross_reason "${cross_error}")
            message(STATUS "Link line with ${CROSS_TOOLCHAIN} not checked: it does not configure here "
                           "(${cross_reason})")
        endif()
    endif()
endif()

# Installation and packaging: the parent's alone.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${WORK_DIR}" --prefix "${WORK_DIR}/installed"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${WORK_DIR}/install_manifest.txt" installed ENCODING UTF-8)
list(FILTER installed EXCLUDE REGEX "/bin/consumer(\\.exe)?$")
if(installed)
    message(FATAL_ERROR "The parent installed files of ours: ${installed}")
endif()
message(STATUS "Taken in as a subproject: every program built; the consumer's signals, link line and "
               "installation its own; nothing of our development or packaging came along")
