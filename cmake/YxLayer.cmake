# yx_add_layer(<target> <folder> [deps...]): a static library of every .cpp
# under <folder>, installed with its headers. Sources are globbed so that a
# new file needs no edit here.
function(yx_add_layer name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/backends/x11/")
  if(NOT srcs)
    # A layer that has only headers so far still makes a (empty) library.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${srcs} "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${srcs})
  add_library(YxSkin::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/yxskin>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  foreach(h ${hdrs})
    get_filename_component(dir ${h} DIRECTORY)
    install(FILES ${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/yxskin/${dir})
  endforeach()
  install(TARGETS ${name} EXPORT YxSkinTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()
