# Libraries of the layers and of the system's subsystems. Each is a static
# library of its own that links only the libraries beneath it, and the build
# checks every include against that order (cmake/YxCheckIncludes.cmake): a
# file may include only headers of its own library and of the libraries it
# links, directly or through them.
#
# yx_add_layer(<target> <folder> [deps...]): a layer of every .cpp under
#   <folder> (the X11 backend excepted: it is a library of its own).
# yx_add_part(<target> FILES <globs...> [DEPS <deps...>]): a library of the
#   sources and headers matching the globs (relative to the source tree), for
#   folders that hold more than one library.
# Sources are globbed so that a new file needs no edit here; a file under
# yxskin/ that no library claims stops the configuration.

function(yx_register_library name files deps)
  set_property(GLOBAL APPEND PROPERTY YX_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY YX_LIB_FILES_${name} "${files}")
  set_property(GLOBAL PROPERTY YX_LIB_DEPS_${name} "${deps}")
endfunction()

function(yx_make_library name srcs deps)
  if(NOT srcs)
    # A library that has only headers so far still makes an (empty) archive.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${srcs} "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${srcs})
  add_library(YxSkin::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/yxskin>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  if(deps)
    target_link_libraries(${name} PUBLIC ${deps})
  endif()
  install(TARGETS ${name} EXPORT YxSkinTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

function(yx_install_headers)
  foreach(h ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    get_filename_component(dir ${rel} DIRECTORY)
    install(FILES ${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/yxskin/${dir})
  endforeach()
endfunction()

function(yx_add_layer name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/backends/x11/")
  list(FILTER hdrs EXCLUDE REGEX "/backends/x11/")
  yx_make_library(${name} "${srcs}" "${ARGN}")
  yx_install_headers(${hdrs})
  yx_register_library(${name} "${srcs};${hdrs}" "${ARGN}")
endfunction()

function(yx_add_part name)
  cmake_parse_arguments(P "" "" "FILES;DEPS;PRIVATE_HEADERS" ${ARGN})
  set(files)
  foreach(g ${P_FILES})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${g})
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(srcs ${files})
  set(hdrs ${files})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(FILTER hdrs INCLUDE REGEX "\\.h$")
  yx_make_library(${name} "${srcs}" "${P_DEPS}")
  # Headers private to the library are checked with it but not installed.
  set(public ${hdrs})
  foreach(ph ${P_PRIVATE_HEADERS})
    list(FILTER public EXCLUDE REGEX "${ph}")
  endforeach()
  yx_install_headers(${public})
  yx_register_library(${name} "${files}" "${P_DEPS}")
  set_property(GLOBAL APPEND PROPERTY YX_PARTS ${name})
endfunction()

# Every source and header under <folder> belongs to one registered library.
function(yx_require_claimed folder)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  get_property(libs GLOBAL PROPERTY YX_LIBRARIES)
  set(claimed)
  foreach(l ${libs})
    get_property(f GLOBAL PROPERTY YX_LIB_FILES_${l})
    foreach(x ${f})
      if(x IN_LIST claimed)
        message(FATAL_ERROR "${x} is claimed by two libraries (the second: ${l})")
      endif()
    endforeach()
    list(APPEND claimed ${f})
  endforeach()
  foreach(x ${all})
    if(NOT x IN_LIST claimed)
      message(FATAL_ERROR "${x} belongs to no library: add it to a library's FILES in CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# A build step that checks every registered library's includes against the
# order of the libraries; it reruns when any of their files changes.
function(yx_check_includes)
  get_property(libs GLOBAL PROPERTY YX_LIBRARIES)
  set(manifest "")
  set(all_files)
  foreach(l ${libs})
    get_property(f GLOBAL PROPERTY YX_LIB_FILES_${l})
    get_property(d GLOBAL PROPERTY YX_LIB_DEPS_${l})
    set(rel)
    foreach(x ${f})
      file(RELATIVE_PATH r ${PROJECT_SOURCE_DIR} ${x})
      list(APPEND rel ${r})
    endforeach()
    string(REPLACE ";" "," d "${d}")
    string(REPLACE ";" "," rel "${rel}")
    string(APPEND manifest "${l}|${d}|${rel}\n")
    list(APPEND all_files ${f})
  endforeach()
  set(mf ${PROJECT_BINARY_DIR}/yx-libraries.txt)
  file(WRITE ${mf}.new "${manifest}")
  file(COPY_FILE ${mf}.new ${mf} ONLY_IF_DIFFERENT)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/yx-includes.stamp
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMANIFEST=${mf}
            -DSTAMP=${PROJECT_BINARY_DIR}/yx-includes.stamp -P ${PROJECT_SOURCE_DIR}/cmake/YxCheckIncludes.cmake
    DEPENDS ${all_files} ${mf} ${PROJECT_SOURCE_DIR}/cmake/YxCheckIncludes.cmake
    COMMENT "Checking that every library includes only the libraries beneath it"
    VERBATIM)
  add_custom_target(yx_check_includes ALL DEPENDS ${PROJECT_BINARY_DIR}/yx-includes.stamp)
  # Nothing compiles before the check has passed.
  foreach(l ${libs})
    add_dependencies(${l} yx_check_includes)
  endforeach()
endfunction()
