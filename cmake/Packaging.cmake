# One archive per platform holding both programs, stripped, and a README for
# their users, with a SHA-256 file beside it: every build writes them into
# its folder (the `dist` target alone builds just them). `cmake --install
# <build> --strip` installs the same files by hand.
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
    set(readme_staged ${DUO_STAGED_DIR}/README.md)
    set(archive ${PROJECT_NAME}-${PROJECT_VERSION}-win64.zip)
else()
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
    set(readme_staged ${DUO_STAGED_DIR}/${CMAKE_INSTALL_DOCDIR}/README.md)
    set(archive ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}.tar.gz)
endif()

# The tree the archive holds, made by every build: the programs installed and
# stripped exactly as they ship. The tests run these images (DUO_SHIPPED_FILE),
# and the archive is packed from this tree, so what is tested is what ships.
set(staged_files ${readme_staged})
# The install scripts say how each file is installed and stripped: a change
# there stages again.
set(install_scripts ${PROJECT_BINARY_DIR}/cmake_install.cmake)
foreach(program IN LISTS duo_shipped_programs)
    get_target_property(shipped ${program} DUO_SHIPPED_FILE)
    get_target_property(folder ${program} BINARY_DIR)
    list(APPEND staged_files ${shipped})
    list(APPEND install_scripts ${folder}/cmake_install.cmake)
endforeach()
add_custom_command(OUTPUT ${staged_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${DUO_STAGED_DIR}
    # GNU strip stamps a PE header with SOURCE_DATE_EPOCH, else the clock.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${DUO_SOURCE_DATE_EPOCH}
            ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --strip --prefix ${DUO_STAGED_DIR}
    DEPENDS ${duo_shipped_programs} ${install_scripts} ${PROJECT_BINARY_DIR}/packaging/README.md
    COMMENT "Staging the programs as they ship: installed and stripped"
    VERBATIM)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(DUO_ARCHIVE ${PROJECT_BINARY_DIR}/${archive})
add_custom_command(OUTPUT ${DUO_ARCHIVE} ${DUO_ARCHIVE}.sha256
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/pack.py
            ${DUO_STAGED_DIR} ${DUO_ARCHIVE} ${DUO_SOURCE_DATE_EPOCH}
    DEPENDS ${staged_files} ${PROJECT_SOURCE_DIR}/packaging/pack.py
    VERBATIM)
add_custom_target(dist ALL DEPENDS ${DUO_ARCHIVE} ${DUO_ARCHIVE}.sha256)
