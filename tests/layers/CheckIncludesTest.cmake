cmake_minimum_required(VERSION 3.25)
# The include check passes a tree whose libraries include only downwards and
# fails one with an upward include, naming the file, the header and both
# libraries. Run with -DCHECKER=<YxCheckIncludes.cmake> -DWORK_DIR=<scratch>.
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/low/Low.h "#pragma once\n#include <vector>\n")
file(WRITE ${WORK_DIR}/low/Low.cpp "#include \"low/Low.h\"\n")
file(WRITE ${WORK_DIR}/mid/Mid.h "#pragma once\n#include \"low/Low.h\"\n")
file(WRITE ${WORK_DIR}/top/Top.cpp "#include \"mid/Mid.h\"\n#include \"low/Low.h\"\n#include \"tests/Helper.h\"\n")
file(WRITE ${WORK_DIR}/manifest.txt
  "low||low/Low.h,low/Low.cpp\nmid|low|mid/Mid.h\ntop|mid|top/Top.cpp\n")

function(check expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DMANIFEST=${WORK_DIR}/manifest.txt
                          -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check failed a tree that includes only downwards:\n${out}")
  endif()
  if(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check passed an upward include")
  endif()
  set(LAST "${out}" PARENT_SCOPE)
endfunction()

check(TRUE "downward and indirect includes")

# low reaches up into top's neighbour mid.
file(APPEND ${WORK_DIR}/low/Low.cpp "  #  include \"mid/Mid.h\"  // spaced out\n")
check(FALSE "upward include")
if(NOT LAST MATCHES "low/Low.cpp \\(low\\) includes mid/Mid.h of mid")
  message(FATAL_ERROR "the report does not name the file and the libraries:\n${LAST}")
endif()

# A sibling that is not beneath: mid includes top's file.
file(WRITE ${WORK_DIR}/low/Low.cpp "#include \"low/Low.h\"\n")
file(APPEND ${WORK_DIR}/mid/Mid.h "#include \"top/Top.cpp\"\n")
check(FALSE "include of a library above")
message(STATUS "include check: ok")
