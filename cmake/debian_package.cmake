# A Debian package of what `cmake --install` puts in place: vorn,
# vorn-preview, both manual pages and the bash completion of their words.
#   cpack -G DEB          (in the build folder)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorn.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vorn)
# bash-completion loads a completion by the command's name.
install(CODE "file(CREATE_LINK vorn \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions/vorn-preview\" SYMBOLIC)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dots files to spheres and tangent cones for ray tracers and glTF")
# The summary, then the lines of the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
vorn reads a plain-text file of dots, a point and a radius a line, and
writes scene text for POV-Ray 2.0, Vivid 2.0 or PolyRay, or a binary glTF
2.0 file: a sphere at every dot and a cone joining each dot to the next,
tangent to both. vorn-preview renders a conversion to a PNG image with
POV-Ray, or a .glb file with Blender.")
set(CPACK_PACKAGE_CONTACT "VORN developers <vorn@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# What the programs link; dpkg-shlibdeps would tell the same, but needs
# dpkg-dev on the machine that packs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "povray, blender, python3-numpy")
set(CPACK_STRIP_FILES ON)
include(CPack)
