# cmake --install in the usual layout, and cpack's Debian package of the player's programs:
#   bin/rediz, bin/rediz_edit, bin/rediz_server
#   share/rediz/             the shipped scenario, pictures and battlefields (each further
#                            language's in a subfolder, share/rediz/<code>/)
#   share/man/man6/          rediz.6.gz, rediz_edit.6.gz, rediz_server.6.gz
#   share/applications/      a menu entry for each program
#   share/icons/hicolor/     the icon drawn from the title picture
#   share/metainfo/          the AppStream description, with screenshots
#   share/doc/rediz/         copyright and changelog

# The date of the version in project(), for the manual pages, the changelog and AppStream.
set(REDIZ_RELEASE_DATE 2026-12-26)
set(REDIZ_RELEASE_DATE_RFC "Sat, 26 Dec 2026 00:00:00 +0000")
# Until the project has an address of its own the homepage is empty: the AppStream file and
# the package then name no address (a placeholder would be one that tools try and cannot
# reach), and the screenshots, which need one, are left out. A release sets it. The IDs and the
# mail address are of the reserved example.org domain, valid names that need no network.
set(REDIZ_PROJECT_URL "" CACHE STRING "The project's web address (AppStream, package); empty for none")
set(REDIZ_APP_ID "org.example.rediz" CACHE STRING "The reverse-domain name of the menu entries and AppStream")
set(REDIZ_MAINTAINER_MAIL "rediz@example.org" CACHE STRING "The package maintainer's mail address")

set(INSTALL_SRC ${CMAKE_SOURCE_DIR}/data/install)
set(INSTALL_OUT ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS rediz rediz_edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lobby of online games (rediz_server run starts Debian's nats-server, recommended below).
install(TARGETS rediz_server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Each language's scenario, pictures and battlefields (the source language's in share/rediz,
# every other one's in share/rediz/CODE, data/text/languages), with the default scenario's
# description and its clans' difficulty, and the further scenarios (--scenarios), each in
# scenarios/NAME, when the build made them.
foreach(lang IN LISTS REDIZ_LANGUAGES)
  set(lang_dir "/${lang}")
  if(lang STREQUAL REDIZ_SOURCE_LANGUAGE)
    set(lang_dir "")
  endif()
  install(FILES ${REDIZ_DATA_DIR}${lang_dir}/REDIZ.INI ${REDIZ_DATA_DIR}${lang_dir}/rediz.cg2
          ${REDIZ_DATA_DIR}${lang_dir}/rediz.map DESTINATION ${CMAKE_INSTALL_DATADIR}/rediz${lang_dir})
  install(FILES ${REDIZ_DATA_DIR}${lang_dir}/about.txt ${REDIZ_DATA_DIR}${lang_dir}/difficulty.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/rediz${lang_dir} OPTIONAL)
  install(DIRECTORY ${REDIZ_DATA_DIR}${lang_dir}/scenarios DESTINATION ${CMAKE_INSTALL_DATADIR}/rediz${lang_dir}
          OPTIONAL)
endforeach()

# The manual pages and the changelog, compressed as the Debian policy asks (no name or time in
# the gzip header, so that a rebuild gives the same bytes).
# The pages' --lang line names every language of data/text/languages.
string(REPLACE ";" " | " REDIZ_LANGUAGE_CHOICES "${REDIZ_LANGUAGES}")
set(compressed)
foreach(page rediz.6 rediz_edit.6 rediz_server.6 changelog)
  configure_file(${INSTALL_SRC}/${page}.in ${INSTALL_OUT}/${page} @ONLY)
  add_custom_command(
    OUTPUT ${INSTALL_OUT}/${page}.gz
    COMMAND gzip -9nf -k ${INSTALL_OUT}/${page}
    DEPENDS ${INSTALL_OUT}/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${INSTALL_OUT}/${page}.gz)
endforeach()
add_custom_target(install_files ALL DEPENDS ${compressed})
install(FILES ${INSTALL_OUT}/rediz.6.gz ${INSTALL_OUT}/rediz_edit.6.gz ${INSTALL_OUT}/rediz_server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${INSTALL_SRC}/copyright ${INSTALL_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(FILES ${INSTALL_SRC}/rediz.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${REDIZ_APP_ID}.desktop)
install(FILES ${INSTALL_SRC}/rediz_edit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${REDIZ_APP_ID}.edit.desktop)
foreach(size IN LISTS REDIZ_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/rediz-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME rediz.png)
endforeach()
set(REDIZ_APPSTREAM_ADDRESSES "")
if(REDIZ_PROJECT_URL)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${INSTALL_SRC}/rediz.metainfo-addresses.xml.in)
  file(READ ${INSTALL_SRC}/rediz.metainfo-addresses.xml.in addresses)
  string(CONFIGURE "${addresses}" REDIZ_APPSTREAM_ADDRESSES @ONLY)
endif()
configure_file(${INSTALL_SRC}/rediz.metainfo.xml.in ${INSTALL_OUT}/${REDIZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${INSTALL_OUT}/${REDIZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- cpack: a .deb of the two programs and their data ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rediz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "rediz developers <${REDIZ_MAINTAINER_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based strategy game of Japan's warring-states period")
set(CPACK_PACKAGE_DESCRIPTION
  "You lead one daimyo clan from January 1560: thirty countries of Honshu
and Shikoku, up to two hundred generals, and a war on a 16 x 8 battlefield
whenever two neighbours fight. The game runs in a window (SDL2), in a
terminal or headless; rediz_edit edits its scenario. Every screen is in
Japanese or, with --lang=en, in English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_games_dir.cmake)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(REDIZ_PROJECT_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${REDIZ_PROJECT_URL})
endif()
# The libraries the programs link come from dpkg-shlibdeps; the window's SDL is opened at run
# time (host/sdl_library.cpp), so the tools cannot see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
# Only the machine that serves online games runs a NATS server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "nats-server")
# Directories as the Debian policy has them, whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
