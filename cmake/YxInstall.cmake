include(CMakePackageConfigHelpers)
set(YX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/YxSkin)
install(EXPORT YxSkinTargets NAMESPACE YxSkin:: DESTINATION ${YX_CMAKE_DIR})
if(TARGET yx_win_x11)
  set(YX_HAVE_X11_VALUE ON)
else()
  set(YX_HAVE_X11_VALUE OFF)
endif()
configure_package_config_file(cmake/YxSkinConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfig.cmake INSTALL_DESTINATION ${YX_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/YxSkinConfigVersion.cmake DESTINATION ${YX_CMAKE_DIR})
# From the pkg-config folder back to the prefix, so the file stays valid
# wherever the package is installed (--prefix at install time included).
file(RELATIVE_PATH YX_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
# Static archives in link order: the system's libraries from the top down,
# then the X11 backend, then the platform layers.
get_property(parts GLOBAL PROPERTY YX_PARTS)
list(REVERSE parts)
set(YX_PC_LIBS "")
foreach(l ${parts})
  string(APPEND YX_PC_LIBS "-l${l} ")
endforeach()
set(YX_PC_X11_REQUIRES "")
set(YX_PC_X11_CFLAGS "")
set(YX_PC_X11_LIBS "")
if(TARGET yx_win_x11)
  string(APPEND YX_PC_LIBS "-lyx_win_x11 ")
  set(YX_PC_X11_REQUIRES " x11 xext xrandr xfixes")
  set(YX_PC_X11_CFLAGS " -DYX_HAVE_X11=1")
  set(YX_PC_X11_LIBS " -lXrandr -lXfixes -lXext -lX11")
endif()
string(APPEND YX_PC_LIBS "-lyx_vcl -lyx_win -lyx_text -lyx_gfx -lyx_rtl")
configure_file(cmake/yxskin.pc.in ${CMAKE_CURRENT_BINARY_DIR}/yxskin.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/yxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
