# Builds one target in a fresh build tree and fails if an object of a source
# it must not need was compiled, or (with Ninja) if a file under one of the
# forbidden paths was read, a header included.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTARGET=h1 -DOWN_SOURCE=h1.cpp
#       -DFORBIDDEN_SOURCES="h2.cpp;pellox.cpp" -DFORBIDDEN_PATHS="/src/pellox/h2/;/src/pellox/pellox.cpp"
#       [-DGENERATOR=... -DCXX_COMPILER=... -DTOOLCHAIN_FILE=...] -P build_alone.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(configure_arguments -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DDUO_DEVELOPER_MODE=OFF)
if(GENERATOR)
    list(APPEND configure_arguments -G "${GENERATOR}")
endif()
if(CXX_COMPILER)
    list(APPEND configure_arguments "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
if(TOOLCHAIN_FILE)
    list(APPEND configure_arguments "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target "${TARGET}" COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE objects RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.o" "${WORK_DIR}/*.obj")
set(own_object_built FALSE)
foreach(object IN LISTS objects)
    get_filename_component(name "${object}" NAME)
    if(name MATCHES "^${OWN_SOURCE}\\.")
        set(own_object_built TRUE)
    endif()
    foreach(source IN LISTS FORBIDDEN_SOURCES)
        if(name MATCHES "^${source}\\.")
            message(FATAL_ERROR "Building ${TARGET} alone also compiled ${object}")
        endif()
    endforeach()
endforeach()
if(NOT own_object_built)
    message(FATAL_ERROR "Building ${TARGET} compiled no object of ${OWN_SOURCE}: ${objects}")
endif()
# Nor may it read their files, headers included: what each object was
# compiled from, as the compiler reported it to Ninja.
if(GENERATOR MATCHES "Ninja")
    execute_process(COMMAND ninja -C "${WORK_DIR}" -t deps OUTPUT_VARIABLE deps COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" deps "${deps}")
    foreach(dep IN LISTS deps)
        string(STRIP "${dep}" path)
        if(path STREQUAL "" OR NOT path MATCHES "^/")
            continue()
        endif()
        cmake_path(NORMAL_PATH path)
        foreach(forbidden IN LISTS FORBIDDEN_PATHS)
            string(FIND "${path}" "${forbidden}" at)
            if(at EQUAL 0)
                message(FATAL_ERROR "Building ${TARGET} alone read ${path}")
            endif()
        endforeach()
    endforeach()
endif()
message(STATUS "${TARGET} built alone: ${objects}")
