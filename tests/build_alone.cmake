# What building one library unit reads, from the build's own graph: ninja's
# inputs of the unit's library (every file its rebuild needs) and the headers
# each of those objects is compiled from, as its compiler reports them when
# run with the object's own command line. (Not ninja's record of those
# headers, ninja -t deps: ninja 1.11, Debian 12's, ends a file name at an
# apostrophe when it reads a compiler's list of headers, so under a folder
# such as "o'brien" its record names files that do not exist.)
# Fails unless the unit's own source is among them and no file under a
# forbidden path is.
#
# cmake -DNINJA=... -DBUILD_DIR=... -DLIBRARY=<path of the library>
#       -DOWN_SOURCE=<path> -DFORBIDDEN_PATHS="<path>;..." -P build_alone.cmake
cmake_policy(VERSION 3.25)

# The lines ninja prints for a tool of its own (ninja -t ...).
function(ninja_lines variable)
    execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" ${ARGN} OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" output "${output}")
    string(REPLACE "\n" ";" output "${output}")
    set(${variable} "${output}" PARENT_SCOPE)
endfunction()

# The headers the compiler reads for an object of the build: its command, as
# ninja would run it, told to check the syntax only, list each header it opens
# (-H, on standard error) and write its list of dependencies nowhere.
if(CMAKE_HOST_WIN32)
    set(nowhere NUL)
else()
    set(nowhere /dev/null)
endif()
function(compiled_from variable object)
    ninja_lines(command -t commands -s "${object}")
    # ninja quotes the command's words for the shell that runs it.
    separate_arguments(command NATIVE_COMMAND "${command}")
    execute_process(COMMAND ${command} -fsyntax-only -H -MF ${nowhere}
                    WORKING_DIRECTORY "${BUILD_DIR}" OUTPUT_QUIET ERROR_VARIABLE report RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Asked what ${object} is compiled from, its compiler failed (${result}):\n${report}")
    endif()
    string(REGEX MATCHALL "(^|\n)\\.+ [^\n]+" headers "${report}")
    list(TRANSFORM headers REPLACE "^\n?\\.+ " "")
    set(${variable} "${headers}" PARENT_SCOPE)
endfunction()

file(RELATIVE_PATH library "${BUILD_DIR}" "${LIBRARY}")
ninja_lines(inputs -t inputs "${library}")
set(read "")
foreach(input IN LISTS inputs)
    # ninja quotes each path for the shell, too.
    separate_arguments(input NATIVE_COMMAND "${input}")
    list(APPEND read "${input}")
    if(input MATCHES "\\.(o|obj)$")
        compiled_from(headers "${input}")
        list(APPEND read ${headers})
    endif()
endforeach()

set(own_source_read FALSE)
foreach(path IN LISTS read)
    if(NOT IS_ABSOLUTE "${path}")
        continue()  # the build's own files and phony targets
    endif()
    cmake_path(NORMAL_PATH path)
    if(path STREQUAL OWN_SOURCE)
        set(own_source_read TRUE)
    endif()
    foreach(forbidden IN LISTS FORBIDDEN_PATHS)
        string(FIND "${path}" "${forbidden}" at)
        if(at EQUAL 0)
            message(FATAL_ERROR "Building ${library} reads ${path}")
        endif()
    endforeach()
endforeach()
if(NOT own_source_read)
    message(FATAL_ERROR "Building ${library} does not read ${OWN_SOURCE}: ${read}")
endif()
message(STATUS "${library} builds from its own files and the platform layer's alone")
