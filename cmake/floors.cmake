# Every folder of src/ is a floor of the program: a library that names its
# sources and the floors it stands on. A floor includes headers only from
# itself and from the floors it names (tests/build checks every include
# against what is declared here), and the floors it names stand below it,
# so that no include climbs and no cycle forms.
#
#   vorn_floor(NAME SOURCES file.cpp ... USES floor ...)
#
# Each floor is the library vorn_NAME; vorn_lib is all of them. The
# sources are gathered in the global property VORN_SOURCES (for the
# profile-guided build, which compiles them all into one program) and the
# floors in VORN_FLOORS, one "name=uses,..." a floor, in the order they
# are declared.
function(vorn_floor name)
  cmake_parse_arguments(FLOOR "" "" "SOURCES;USES" ${ARGN})
  foreach(used IN LISTS FLOOR_USES)
    if(NOT TARGET vorn_${used})
      message(FATAL_ERROR "floor ${name} uses ${used}, which is not declared below it")
    endif()
  endforeach()
  list(TRANSFORM FLOOR_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(vorn_${name} STATIC ${FLOOR_SOURCES})
  target_include_directories(vorn_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  list(TRANSFORM FLOOR_USES PREPEND vorn_ OUTPUT_VARIABLE used_targets)
  target_link_libraries(vorn_${name} PUBLIC ${used_targets})
  target_link_libraries(vorn_lib INTERFACE vorn_${name})
  set_property(GLOBAL APPEND PROPERTY VORN_SOURCES ${FLOOR_SOURCES})
  string(REPLACE ";" "," uses "${FLOOR_USES}")
  set_property(GLOBAL APPEND PROPERTY VORN_FLOORS "${name}=${uses}")
endfunction()
