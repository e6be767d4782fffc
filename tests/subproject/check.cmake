# Configures and builds the parent project in tests/subproject, which takes
# this repository in with add_subdirectory, and fails unless both programs and
# the consumer are built while none of our tests, benchmark or analyzers come
# along.
#
# cmake -DSOURCE_DIR=... -DPARENT_DIR=... -DWORK_DIR=... [-DGENERATOR=...
#       -DC_COMPILER=... -DCXX_COMPILER=... -DTOOLCHAIN_FILE=...] -P check.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(configure_arguments -S "${PARENT_DIR}" -B "${WORK_DIR}" "-DDUO_SOURCE_DIR=${SOURCE_DIR}")
if(GENERATOR)
    list(APPEND configure_arguments -G "${GENERATOR}")
endif()
if(TOOLCHAIN_FILE)
    list(APPEND configure_arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
else()
    list(APPEND configure_arguments "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" COMMAND_ERROR_IS_FATAL ANY)

foreach(program IN ITEMS duo/something/something duo/pellox/pellox consumer)
    if(NOT EXISTS "${WORK_DIR}/${program}" AND NOT EXISTS "${WORK_DIR}/${program}.exe")
        message(FATAL_ERROR "The parent project did not build ${program}")
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target help OUTPUT_VARIABLE targets)
foreach(ours IN ITEMS platform_test bench lint tidy format run Continuous Experimental)
    if(targets MATCHES "(^|\n)${ours}:")
        message(FATAL_ERROR "Our developer target ${ours} came along into the parent project")
    endif()
endforeach()
if(EXISTS "${WORK_DIR}/duo/tests")
    message(FATAL_ERROR "Our tests came along into the parent project")
endif()
message(STATUS "Taken in as a subproject: both programs built, nothing of our development came along")
