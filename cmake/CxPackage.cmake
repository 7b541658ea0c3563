# What a desktop needs beside the programs (the menu entry, the icon, the software-centre metadata),
# and the .deb package that `cpack` makes from the installed tree.
configure_file(${PROJECT_SOURCE_DIR}/dist/io.github.corsalis.Corsalis.metainfo.xml
               ${PROJECT_BINARY_DIR}/dist/io.github.corsalis.Corsalis.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/dist/corsalis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/corsalis.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/dist/io.github.corsalis.Corsalis.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corsalis)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corsalis)
set(CPACK_PACKAGE_VENDOR "Corsalis developers")
set(CPACK_PACKAGE_CONTACT "Corsalis developers <corsalis@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Real-time two-player ship-battle card game")
set(CPACK_PACKAGE_DESCRIPTION "Two captains place towers, weapons, defence systems and unit camps on their
ships from a hand of cards, against a bot or a second player on the same game server. The package
holds the client and its loopback game server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link, found by dpkg-shlibdeps; the font the text is drawn in, and a
# face for the characters it lacks (players' names in Chinese, Japanese or Korean).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-symbola")
include(CPack)
