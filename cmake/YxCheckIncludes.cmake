# cmake -DSOURCE_DIR=... -DMANIFEST=... [-DSTAMP=...] -P YxCheckIncludes.cmake
#
# MANIFEST has a line per library: "name|dep,dep,...|file,file,..." (files
# relative to SOURCE_DIR). A file may include headers of its own library and
# of the libraries beneath it (its dependencies, followed through theirs).
# An include of a header that another library owns and that is not beneath
# it fails the check, naming the file, the header and both libraries.

cmake_minimum_required(VERSION 3.25)

# A header that chooses a backend for applications: it includes the X11
# backend only where that library is linked (YX_HAVE_X11).
set(exempt "platform/win/backends/BackendSelect.h")

file(STRINGS ${MANIFEST} lines)
set(libs)
foreach(line ${lines})
  # An empty dependency field stays an (empty) element of its own.
  string(REPLACE "|" ";" parts "${line}")
  list(GET parts 0 name)
  list(GET parts 1 deps)
  list(GET parts 2 files)
  string(STRIP "${deps}" deps)
  string(REPLACE "," ";" deps "${deps}")
  string(REPLACE "," ";" files "${files}")
  list(APPEND libs ${name})
  set(deps_${name} ${deps})
  set(files_${name} ${files})
  foreach(f ${files})
    string(MAKE_C_IDENTIFIER "${f}" key)
    set(owner_${key} ${name})
  endforeach()
endforeach()

# Everything beneath each library.
foreach(l ${libs})
  set(seen)
  set(todo ${deps_${l}})
  while(todo)
    list(POP_FRONT todo d)
    if(NOT d IN_LIST seen)
      list(APPEND seen ${d})
      list(APPEND todo ${deps_${d}})
    endif()
  endwhile()
  set(below_${l} ${seen})
endforeach()

set(errors)
foreach(l ${libs})
  foreach(f ${files_${l}})
    if(f IN_LIST exempt)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(inc ${incs})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" h "${inc}")
      string(MAKE_C_IDENTIFIER "${h}" key)
      if(NOT DEFINED owner_${key})
        continue()  # not a header of a library (a test helper, a generated file)
      endif()
      set(o ${owner_${key}})
      if(o STREQUAL l OR o IN_LIST below_${l})
        continue()
      endif()
      list(APPEND errors "${f} (${l}) includes ${h} of ${o}, which is not beneath ${l}")
    endforeach()
  endforeach()
endforeach()

if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "Includes against the order of the libraries:\n  ${text}\n"
                      "Move the code down, or pass what it needs from above through a registration.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
