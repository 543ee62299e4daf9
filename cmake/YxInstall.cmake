include(CMakePackageConfigHelpers)
set(YX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/YxSkin)
install(EXPORT YxSkinTargets NAMESPACE YxSkin:: DESTINATION ${YX_CMAKE_DIR})
configure_package_config_file(cmake/YxSkinConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfig.cmake INSTALL_DESTINATION ${YX_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfigVersion.cmake DESTINATION ${YX_CMAKE_DIR})
# From the pkg-config folder back to the prefix, so the file stays valid
# wherever the package is installed (--prefix at install time included).
file(RELATIVE_PATH YX_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
configure_file(cmake/yxskin.pc.in ${CMAKE_CURRENT_BINARY_DIR}/yxskin.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/yxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
