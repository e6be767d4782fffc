# The README's apt-get lines are, in order: `apt-get update`, which a Debian
# 12 without package lists yet (the debian:12 image) needs first; the line of
# the README's two commands, the `test` group of the package list; the line of
# the Windows commands, the `windows` and `windows-clang` groups. No more and
# no less.
#
# cmake -DSOURCE_DIR=... -P check_install_line.cmake
include(${SOURCE_DIR}/cmake/Packages.cmake)

# apt-get install and the packages of the groups, each package once.
function(install_line variable)
    set(packages "")
    foreach(group IN LISTS ARGN)
        duo_packages(${group} group_packages)
        separate_arguments(group_packages UNIX_COMMAND "${group_packages}")
        list(APPEND packages ${group_packages})
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    set(${variable} "apt-get install ${packages}" PARENT_SCOPE)
endfunction()

install_line(test_line test)
install_line(windows_line windows windows-clang)
set(expected "apt-get update" "${test_line}" "${windows_line}")

file(STRINGS ${SOURCE_DIR}/README.md lines REGEX "^(sudo )?apt(-get)? ")
if(NOT lines STREQUAL expected)
    list(JOIN lines "\n  " lines)
    list(JOIN expected "\n  " expected)
    message(FATAL_ERROR "README.md's apt-get lines are\n  ${lines}\nand cmake/debian-packages.txt gives\n  "
                        "${expected}")
endif()
