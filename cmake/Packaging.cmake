# One archive per platform holding both programs, stripped, and a README for
# their users, with a SHA-256 file beside it: the `dist` target writes them
# into the build folder. `cmake --install <build> --strip` installs the same
# files by hand.
#
# packaging/pack.py writes the archives rather than CPack, which records the
# packer's user and group in every member and the umask's modes in the
# folders it makes, and has no option to fix either.
include(GNUInstallDirs)

set(DUO_VERSION ${PROJECT_VERSION})
configure_file(packaging/README.md ${PROJECT_BINARY_DIR}/packaging/README.md @ONLY)
if(WIN32)
    # Beside bin\ at the top of the archive, where a Windows user looks.
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md DESTINATION . COMPONENT programs)
    set(archive ${PROJECT_NAME}-${PROJECT_VERSION}-win64.zip)
else()
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
    set(archive ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}.tar.gz)
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(staged ${PROJECT_BINARY_DIR}/dist-staged)
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staged}
    # GNU strip stamps a PE header with SOURCE_DATE_EPOCH, else the clock.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${DUO_SOURCE_DATE_EPOCH}
            ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --strip --prefix ${staged}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/pack.py
            ${staged} ${PROJECT_BINARY_DIR}/${archive} ${DUO_SOURCE_DATE_EPOCH}
    VERBATIM)
add_dependencies(dist ${duo_programs})
