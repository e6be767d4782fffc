# clang-format on every C and C++ file git tracks, or would (not ignored),
# whatever its folder:
#   cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -DFIX=OFF|ON -P Format.cmake
# FIX=OFF fails on any file clang-format would change; FIX=ON changes them.
execute_process(
    COMMAND git -c safe.directory=${SOURCE_DIR} ls-files --cached --others --exclude-standard
            -- *.c *.cpp *.h *.hpp
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
set(files "")
foreach(file IN LISTS listed)
    if(EXISTS ${SOURCE_DIR}/${file})  # not one deleted since
        list(APPEND files ${file})
    endif()
endforeach()
if(FIX)
    set(mode -i)
else()
    set(mode --dry-run --Werror)
endif()
execute_process(COMMAND ${CLANG_FORMAT} ${mode} ${files} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
list(LENGTH files count)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format: ${count} files: FINDINGS")
endif()
message(STATUS "clang-format: ${count} files: clean")
