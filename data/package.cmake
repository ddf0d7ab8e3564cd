# The Debian package: `cpack -G DEB` in the build folder. Its dependencies
# come from the libraries the programs link, through dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME kelvarion)
set(CPACK_PACKAGE_VENDOR "The Kelvarion developers")
set(CPACK_PACKAGE_CONTACT "${KELVARION_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D landscapes from pictures and elevation models")
# CONCAT, not set(): several strings would make a list, which loses its semicolons.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kelvarion lays a grid of points over a picture, lifts each point by the\n"
    "brightness of the pixel under it, shows the terrain in an OpenGL view and\n"
    "writes it as a model file. Elevation models (GeoTIFF, SRTM, ESRI ASCII)\n"
    "come in through GDAL. kelvarion-convert does the same from the command\n"
    "line. It speaks French, and English to a user whose locale asks for it,\n"
    "with manual pages in both languages.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KELVARION_WEBSITE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Kelvarion developers <${KELVARION_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The WMF loader is a GdkPixbuf module, loaded at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libwmf0.2-7-gtk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
