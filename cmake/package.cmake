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
isochrony experiment on a cycloid, a circle and an incline, and GIF movies.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cycloid.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6")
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

include(CPack)
