# What `cmake --install` puts where (the programs, the help file in the data directory, the
# manual pages, the user's README, the licence and the changes) and the Debian package
# `cpack -G DEB` makes of it.
install(TARGETS kortools kortools-makehelp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install, as the package's, drops the compiler's version notes too.
install(CODE "set(kortools_objcopy \"${CMAKE_OBJCOPY}\")
              set(kortools_bindir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program kortools kortools-makehelp)
      execute_process(COMMAND ${kortools_objcopy} --remove-section=.comment
                              $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kortools_bindir}/${program}
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
install(FILES ${PROJECT_BINARY_DIR}/app/toolshlp.hlp DESTINATION ${KORTOOLS_DATADIR})

# Compressed as Debian wants them: the best compression, no name or time in the header.
set(kortools_compressed)
function(kortools_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9n -c ${source} > ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing ${output}")
  set(kortools_compressed ${kortools_compressed} ${output} PARENT_SCOPE)
endfunction()
set(packed ${PROJECT_BINARY_DIR}/package)
foreach(page kortools.1 kortools-makehelp.1)
  kortools_gzip(${PROJECT_SOURCE_DIR}/man/${page} ${packed}/${page}.gz)
endforeach()
kortools_gzip(${PROJECT_SOURCE_DIR}/NEWS.md ${packed}/changelog.gz)
kortools_gzip(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian ${packed}/changelog.Debian.gz)
file(MAKE_DIRECTORY ${packed})
add_custom_target(compressed_docs ALL DEPENDS ${kortools_compressed})

# The licence in Debian's machine-readable copyright format, from LICENSE: its terms follow
# the copyright line, one space in, a blank line written as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${licence}")
set(holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" terms "${licence}")
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${packed}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: KorTools\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     " ${terms}\n")

install(FILES ${packed}/kortools.1.gz ${packed}/kortools-makehelp.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packed}/copyright ${packed}/changelog.gz ${packed}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/installed_readme.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README)

set(KORTOOLS_MAINTAINER "KorTools developers <kortools@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME kortools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "utilities menu of the Korvan bulletin-board system")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven text-mode menu that the system operator\n"
    "starts in the board's directory to run the board's maintenance programs,\n"
    "open a shell and edit its settings in a form with context help. It needs\n"
    "a terminal of at least 80 x 25.\n"
    "The package also holds kortools-makehelp, which compiles the help file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORTOOLS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Packed relative relocations need the C library 2.36, which dpkg-shlibdeps does not find in
# the programs' symbol versions.
if(kortools_packed_relocations AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
# Read by cpack when it runs: the package's times come from the last commit unless
# SOURCE_DATE_EPOCH is set, so two packages of one commit are the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
set(CPACK_KORTOOLS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_staging.cmake)
include(CPack)
