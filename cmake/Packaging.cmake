# One archive per platform holding both programs and a README for their users,
# with a SHA-256 checksum file beside it. Packages hold stripped programs;
# `cmake --install <build> --strip` installs them so by hand.
include(GNUInstallDirs)

set(DUO_VERSION ${PROJECT_VERSION})
configure_file(packaging/README.md ${PROJECT_BINARY_DIR}/packaging/README.md @ONLY)
if(WIN32)
    # Beside bin\ at the top of the archive, where a Windows user looks.
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md DESTINATION . COMPONENT programs)
    set(CPACK_GENERATOR ZIP)
else()
    install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
    set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "duo developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_RESOURCE_FILE_README ${PROJECT_BINARY_DIR}/packaging/README.md)
# Every file time in the archive is the commit's (see Reproducible.cmake).
set(CPACK_DUO_SOURCE_DATE_EPOCH ${DUO_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackReproducible.cmake)
include(CPack)
