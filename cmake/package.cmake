# The installed magazine's companions and its Debian package (CPack, DEB).
#
# This file installs the manual, the desktop entry, the AppStream metadata,
# the copyright and the Debian changelog, and configures CPack. It expects
# these install rules elsewhere in the project (paths under the prefix,
# /usr in the package):
#   games/glimmox                                   the program (0755)
#   share/games/glimmox/GLIMMOX1.DAT                the articles
#   share/games/glimmox/GLIMMOX1.S3M                the module
#   share/games/glimmox/GLIMMOX1.GAL                the gallery store
#   share/icons/hicolor/{48x48,128x128,256x256}/apps/io.github.glimmox.Glimmox.png
# The package strips the program (CPACK_STRIP_FILES), so the gallery store
# must be the file of its own above, not bytes appended to the program.
#
# Build the package with:  cmake --build build && (cd build && cpack)
# which writes build/glimmox_<version>-<release>_<arch>.deb.

include(GNUInstallDirs)

set(GLIMMOX_APP_ID io.github.glimmox.Glimmox)
cmake_path(SET GLIMMOX_PACKAGING_SOURCE NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../packaging")
set(GLIMMOX_PACKAGING_BINARY ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${GLIMMOX_PACKAGING_BINARY})

# Debian wants manuals and changelogs compressed with gzip -9n: best
# compression, and no name or time stamp in the header, so the bytes
# depend only on the text.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(glimmox_gzip source output)
  cmake_path(REMOVE_EXTENSION output LAST_ONLY OUTPUT_VARIABLE plain)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${GZIP_PROGRAM} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
endfunction()

set(GLIMMOX_MAN_PAGE ${GLIMMOX_PACKAGING_BINARY}/glimmox.6.gz)
set(GLIMMOX_CHANGELOG ${GLIMMOX_PACKAGING_BINARY}/changelog.Debian.gz)
glimmox_gzip(${GLIMMOX_PACKAGING_SOURCE}/glimmox.6 ${GLIMMOX_MAN_PAGE})
glimmox_gzip(${GLIMMOX_PACKAGING_SOURCE}/changelog ${GLIMMOX_CHANGELOG})
add_custom_target(glimmox_packaging_files ALL DEPENDS ${GLIMMOX_MAN_PAGE} ${GLIMMOX_CHANGELOG})

set(GLIMMOX_DESKTOP_ENTRY ${GLIMMOX_PACKAGING_BINARY}/${GLIMMOX_APP_ID}.desktop)
set(GLIMMOX_METAINFO ${GLIMMOX_PACKAGING_BINARY}/${GLIMMOX_APP_ID}.metainfo.xml)
configure_file(${GLIMMOX_PACKAGING_SOURCE}/glimmox.desktop.in ${GLIMMOX_DESKTOP_ENTRY} @ONLY)
configure_file(${GLIMMOX_PACKAGING_SOURCE}/glimmox.metainfo.xml.in ${GLIMMOX_METAINFO} @ONLY)

set(GLIMMOX_DOC_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${GLIMMOX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${GLIMMOX_DOC_PERMISSIONS})
install(FILES ${GLIMMOX_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        PERMISSIONS ${GLIMMOX_DOC_PERMISSIONS})
install(FILES ${GLIMMOX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo PERMISSIONS ${GLIMMOX_DOC_PERMISSIONS})
install(FILES ${GLIMMOX_PACKAGING_SOURCE}/copyright ${GLIMMOX_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR}
        PERMISSIONS ${GLIMMOX_DOC_PERMISSIONS})

# The checkers Debian and the desktops use, when they are installed.
if(BUILD_TESTING OR GLIMMOX_TESTS)
  find_program(MANDOC_PROGRAM mandoc)
  find_program(DESKTOP_FILE_VALIDATE_PROGRAM desktop-file-validate)
  find_program(APPSTREAMCLI_PROGRAM appstreamcli)
  if(MANDOC_PROGRAM)
    add_test(NAME packaging.man_page COMMAND ${MANDOC_PROGRAM} -Tlint -Wwarning ${GLIMMOX_PACKAGING_SOURCE}/glimmox.6)
  endif()
  if(DESKTOP_FILE_VALIDATE_PROGRAM)
    add_test(NAME packaging.desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE_PROGRAM} ${GLIMMOX_DESKTOP_ENTRY})
  endif()
  if(APPSTREAMCLI_PROGRAM)
    add_test(NAME packaging.metainfo COMMAND ${APPSTREAMCLI_PROGRAM} validate --no-net ${GLIMMOX_METAINFO})
  endif()
endif()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the glimmox developers")
set(CPACK_PACKAGE_CONTACT "glimmox developers <glimmox@users.noreply.github.io>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/glimmox/glimmox)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC disk magazine of the mid-1990s, issue #1")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME glimmox)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "glimmox developers <glimmox@users.noreply.github.io>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above this as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "One issue of a PC disk magazine of the 1990s, rebuilt for today's machines:\n"
    "an 80 x 25 colour text screen whose menus glow by palette animation,\n"
    "articles in a scrolling reader, eleven tall art screens, an S3M module\n"
    "playing underneath, and a closing picture with a credits ticker.\n"
    "\n"
    "It runs in a window, in a terminal, or headless without any screen, and\n"
    "can archive the whole issue as pictures, art files, text and music.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})

# The changelog's latest entry must name the version being packaged.
set(GLIMMOX_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS ${GLIMMOX_PACKAGING_SOURCE}/changelog GLIMMOX_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT GLIMMOX_CHANGELOG_TOP MATCHES "^glimmox \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL GLIMMOX_DEBIAN_VERSION)
  set(GLIMMOX_CHANGELOG_CHECK ${GLIMMOX_PACKAGING_BINARY}/check-changelog.cmake)
  file(WRITE ${GLIMMOX_CHANGELOG_CHECK}
       "message(FATAL_ERROR \"packaging/changelog: the latest entry is not glimmox (${GLIMMOX_DEBIAN_VERSION})\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${GLIMMOX_CHANGELOG_CHECK})
  message(WARNING "packaging/changelog: the latest entry is not glimmox (${GLIMMOX_DEBIAN_VERSION}); cpack will refuse")
endif()

include(CPack)
