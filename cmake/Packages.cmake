# The Debian packages of a group in debian-packages.txt, and the hint a
# configure error gives when a tool of that group is missing.
set(DUO_PACKAGE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian-packages.txt)

# duo_packages(<group> <variable>): the group's packages, separated by spaces.
function(duo_packages group variable)
    file(STRINGS ${DUO_PACKAGE_LIST} line REGEX "^${group}:")
    if(NOT line)
        message(FATAL_ERROR "No package group ${group} in ${DUO_PACKAGE_LIST}")
    endif()
    string(REGEX REPLACE "^${group}: *" "" packages "${line}")
    set(${variable} "${packages}" PARENT_SCOPE)
endfunction()

# duo_install_hint(<group> <variable>): how to install the group on Debian,
# for root and sudo alike, where the package lists may not be fetched yet.
function(duo_install_hint group variable)
    duo_packages(${group} packages)
    set(${variable} "On Debian 12, as root (or with sudo): apt-get update, then apt-get install ${packages}"
        PARENT_SCOPE)
endfunction()
