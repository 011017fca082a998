# The Debian package, built by CPack: `cpack --preset package` after a release build, or
# ./package.sh. Its dependencies are found by dpkg-shlibdeps, and the Qt plugins the program
# loads at run time (the window systems and the SVG icon) are named besides.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cycloid)
set(CPACK_PACKAGE_VENDOR "the cycloid authors")
set(CPACK_PACKAGE_CONTACT "The cycloid authors <cycloid@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "demonstration of the tautochrone on a cycloid")
set(CPACK_PACKAGE_DESCRIPTION
  "Four balls are released at rest from different depths on a track shaped like
a cycloid arc and reach its lowest point together, fly off, bounce off a floor
and a wall and come to rest; a button restarts the run.

cycloid-trace shows the same runs in numbers, charts and animations: CSV
traces, summaries, pictures of the scene, charts of depth and energy, the
isochrony experiment on a cycloid, a circle and an incline, and GIF movies.

Two web pages that need no network come with them: the demonstration, and
the lab, where the whole experiment runs in the browser with its controls,
stopwatch, charts, sweep and downloads.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cycloid.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

# What every Debian package carries: its copyright and its changelog, compressed.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_EXECUTABLE} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The two web pages, built by the web preset (./web.sh, which ./package.sh runs first), and the
# desktop entry that opens the lab in the default browser.
set(CYCLOID_WEB_BUILD ${PROJECT_SOURCE_DIR}/build/web CACHE PATH
  "The web preset's build folder, whose pages the package carries")
install(FILES ${CYCLOID_WEB_BUILD}/web/cycloid.html ${CYCLOID_WEB_BUILD}/web/lab.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/cycloid)
install(FILES ${PROJECT_SOURCE_DIR}/web/org.cycloid.lab.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

include(CPack)
