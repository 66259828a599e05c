# Installing the game and packaging it: `cmake --install build/release --prefix PREFIX` lays out
# PREFIX/bin/ostrel, its data in PREFIX/share/ostrel (found beside the executable, see
# content/asset_folder.h), the desktop entry, the icon in the hicolor sizes and the man page;
# `cpack` in the build folder makes the .deb and the .tar.gz of the same tree.
include(GNUInstallDirs)

# The icon is drawn by the project's own tool at every size desktops ask for.
set(OSTREL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
add_executable(ostrel_make_icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(ostrel_make_icon PRIVATE ostrel_stb)
set(OSTREL_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)
set(OSTREL_ICON_FILES)
foreach(size ${OSTREL_ICON_SIZES})
  list(APPEND OSTREL_ICON_FILES ${OSTREL_ICON_DIR}/${size}x${size}/apps/ostrel.png)
endforeach()
add_custom_command(OUTPUT ${OSTREL_ICON_FILES}
  COMMAND ostrel_make_icon ${OSTREL_ICON_DIR} ${OSTREL_ICON_SIZES}
  DEPENDS ostrel_make_icon
  COMMENT "Drawing the icon")
add_custom_target(ostrel_icon ALL DEPENDS ${OSTREL_ICON_FILES})

# The man page carries the version; it is installed compressed, as Debian keeps man pages.
set(OSTREL_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/ostrel.6.in ${PROJECT_BINARY_DIR}/man/ostrel.6 @ONLY)
file(ARCHIVE_CREATE OUTPUT ${PROJECT_BINARY_DIR}/man/ostrel.6.gz
  PATHS ${PROJECT_BINARY_DIR}/man/ostrel.6 FORMAT raw COMPRESSION GZip)

install(TARGETS ostrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ostrel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ostrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${OSTREL_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_BINARY_DIR}/man/ostrel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Packages: a .deb whose dependencies dpkg-shlibdeps reads off the libraries the game links
# (SDL2, OpenAL, epoxy, Bullet, SQLite, the C++ runtime), plus the font it reads at run time;
# and a .tar.gz of the same tree for any other system.
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_CONTACT "Ostrel developers <ostrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view action game: a lone hitman against 30 waves of gunmen")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D action game seen from the side. A lone hitman holds one floor of a building against 30 waves of gunmen, with head, body and limb hits, judo grips and executions, a focus meter that slows the world, a coin shop between waves and a verdict at the end of every run.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
# The .tar.gz unpacks into one folder: ostrel-VERSION-Linux/{bin,share}.
set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_SOURCE_GENERATOR "")
# The .deb installs under /usr; the .tar.gz is a prefix of its own (bin/, share/), to unpack anywhere.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_per_generator.cmake)
include(CPack)

# The package itself, unpacked into a scratch root and played headless (scripts/check_package).
add_test(NAME Package.DebInstallsAndRunsHeadless
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/check_package ${PROJECT_BINARY_DIR})
set_tests_properties(Package.DebInstallsAndRunsHeadless PROPERTIES LABELS package TIMEOUT 240)
