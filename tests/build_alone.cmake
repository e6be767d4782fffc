# What building one library unit reads, from the build's own graph: ninja's
# inputs of the unit's library (every file its rebuild needs) and the headers
# each of those objects was compiled from, as the compiler reported them.
# Fails unless the unit's own source is among them and no file under a
# forbidden path is.
#
# cmake -DNINJA=... -DBUILD_DIR=... -DLIBRARY=<path of the library>
#       -DOWN_SOURCE=<path> -DFORBIDDEN_PATHS="<path>;..." -P build_alone.cmake

function(ninja_lines variable)
    execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" ${ARGN} OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" output "${output}")
    string(REPLACE "\n" ";" output "${output}")
    set(${variable} "${output}" PARENT_SCOPE)
endfunction()

file(RELATIVE_PATH library "${BUILD_DIR}" "${LIBRARY}")
ninja_lines(inputs -t inputs "${library}")
set(read "")
foreach(input IN LISTS inputs)
    if(input MATCHES "\\.(o|obj)$")
        ninja_lines(deps -t deps "${input}")
        list(POP_FRONT deps header)
        if(NOT header MATCHES "\\(VALID\\)$")
            message(FATAL_ERROR "No record of what ${input} was compiled from: ${header}")
        endif()
        list(APPEND read ${deps})
    else()
        list(APPEND read "${input}")
    endif()
endforeach()

set(own_source_read FALSE)
foreach(path IN LISTS read)
    string(STRIP "${path}" path)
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
