# What `cmake --install` puts where (the programs, the help file in the data directory, the
# manual pages, the README) and the Debian package `cpack -G DEB` makes of it.
install(TARGETS kortools kortools-makehelp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/app/toolshlp.hlp DESTINATION ${KORTOOLS_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/kortools.1 ${PROJECT_SOURCE_DIR}/man/kortools-makehelp.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(KORTOOLS_MAINTAINER "KorTools developers <kortools@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME kortools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "utilities menu of the Korvan bulletin-board system")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven text-mode menu that the system operator starts in the\n"
    "board's directory to run the board's maintenance programs, open a shell and edit its\n"
    "settings in a form with context help. It needs a terminal of at least 80 x 25.\n"
    "The package also holds kortools-makehelp, which compiles the help file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORTOOLS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
