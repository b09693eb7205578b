# The README's first command from a clean build folder, with GoogleTest
# hidden: it must configure with a message about the left-out tests, build
# only vorn, convert the example, and be done well within a minute.
#   cmake -DSOURCE=... -DWORK=... -P readme_build.cmake
# The command tested here is the one the README gives first.
file(STRINGS "${SOURCE}/README.md" commands REGEX "^    cmake -S ")
list(GET commands 0 first)
set(expected "    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build -j 4 --target vorn && ./build/vorn i examples/helix.vrn o helix.inc n Helix m")
if(NOT first STREQUAL expected)
  message(FATAL_ERROR "the README's first command is not the one this test runs:\n${first}")
endif()

string(TIMESTAMP started "%s")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/build" -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  OUTPUT_VARIABLE configured ERROR_VARIABLE configured RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configure failed without GoogleTest:\n${configured}")
endif()
if(NOT configured MATCHES "GoogleTest was not found, so the tests are left out")
  message(FATAL_ERROR "no message about the left-out tests:\n${configured}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} --build "${WORK}/build" -j 2 --target vorn
  OUTPUT_VARIABLE built ERROR_VARIABLE built RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the vorn target did not build:\n${built}")
endif()
if(EXISTS "${WORK}/build/vorn-preview" OR EXISTS "${WORK}/build/tests")
  message(FATAL_ERROR "more than the vorn target was built")
endif()

execute_process(
  COMMAND "${WORK}/build/vorn" i "${SOURCE}/examples/helix.vrn" o "${WORK}/helix.inc" n Helix m
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/helix.inc")
  message(FATAL_ERROR "the example did not convert (status ${status})")
endif()

string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message(STATUS "configured, built and converted in ${seconds} s")
if(seconds GREATER 50)
  message(FATAL_ERROR "the first command took ${seconds} s")
endif()
file(REMOVE_RECURSE "${WORK}")
