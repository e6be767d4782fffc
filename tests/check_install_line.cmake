# The README's install line installs the `test` group of the package list,
# no more and no less.
#
# cmake -DSOURCE_DIR=... -P check_install_line.cmake
include(${SOURCE_DIR}/cmake/Packages.cmake)
duo_packages(test packages)
file(STRINGS ${SOURCE_DIR}/README.md lines REGEX "^apt-get install ")
if(NOT lines STREQUAL "apt-get install ${packages}")
    message(FATAL_ERROR "README.md says \"${lines}\"; the test group of cmake/debian-packages.txt is "
                        "\"${packages}\"")
endif()
