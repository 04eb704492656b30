# Installs the CMake package, the pkg-config file and describes the Debian
# package. Included last by the top-level CMakeLists.txt, when every library
# folder has added its targets.
include(CMakePackageConfigHelpers)

set(KYT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kyt)
install(EXPORT KytTargets NAMESPACE Kyt:: FILE KytTargets.cmake DESTINATION ${KYT_CMAKE_DIR}
  COMPONENT dev)
configure_package_config_file(${KYT_ROOT}/cmake/KytConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KytConfig.cmake INSTALL_DESTINATION ${KYT_CMAKE_DIR})
# 0.x releases are compatible within one minor version only.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KytConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KytConfig.cmake ${CMAKE_BINARY_DIR}/KytConfigVersion.cmake
  DESTINATION ${KYT_CMAKE_DIR} COMPONENT dev)

# pkg-config: one module "kyt" for the whole pack, libraries highest layer
# first so that a static link resolves in one pass.
get_property(_kyt_libs GLOBAL PROPERTY KYT_INSTALLED_LIBRARIES)
list(REVERSE _kyt_libs)
set(KYT_PC_LIBS "")
foreach(lib IN LISTS _kyt_libs)
  string(APPEND KYT_PC_LIBS " -l${lib}")
endforeach()
file(RELATIVE_PATH KYT_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KYT_PC_TO_PREFIX "${KYT_PC_TO_PREFIX}")
configure_file(${KYT_ROOT}/cmake/kyt.pc.in ${CMAKE_BINARY_DIR}/kyt.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kyt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# Debian package: `cpack -G DEB` in the build folder. Depends comes from the
# shared libraries the installed programs and libraries actually link
# (dpkg-shlibdeps); the fonts are what the pack's text falls back on.
set(CPACK_PACKAGE_NAME kyt-themes)
set(CPACK_PACKAGE_VENDOR "Kyt Themes developers")
set(CPACK_PACKAGE_CONTACT "Kyt Themes developers <kyt-themes@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-wine, libsdl2-dev, libfreetype-dev, libfontconfig-dev, libpng-dev, zlib1g-dev, libmspack-dev")
set(CPACK_PACKAGE_DESCRIPTION "Static libraries, headers, the CMake package (find_package(Kyt)), the
pkg-config module kyt and the demo program.")
include(CPack)
