# The Debian package made from the build folder: cpack -G DEB, unpacked
# into a scratch root as dpkg unpacks it, and run from there: vorn and
# vorn-preview, their manual pages found by man, the bash completion.
#   cmake -DBUILD=... -DWORK=... [-DREQUIRED=ON] -P debian_package.cmake
# Without dpkg, man or bash the test is skipped, unless REQUIRED (CI).
foreach(tool dpkg man bash)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    if(REQUIRED)
      message(FATAL_ERROR "${tool} is needed to check the Debian package")
    endif()
    message(STATUS "skipped: ${tool} is not installed (Debian: apt-get install dpkg man-db bash)")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                OUTPUT_VARIABLE packed ERROR_VARIABLE packed RESULT_VARIABLE status)
file(GLOB debs "${WORK}/vorn_*.deb")
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no package:\n${packed}")
endif()

set(root "${WORK}/root")
execute_process(COMMAND ${found_dpkg} -x ${debs} "${root}" RESULT_VARIABLE status ERROR_VARIABLE why)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg could not unpack ${debs}: ${why}")
endif()
foreach(file usr/bin/vorn usr/bin/vorn-preview usr/share/man/man1/vorn.1 usr/share/man/man1/vorn-preview.1
             usr/share/bash-completion/completions/vorn usr/share/bash-completion/completions/vorn-preview)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the package holds no ${file}")
  endif()
endforeach()

execute_process(COMMAND "${root}/usr/bin/vorn" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version STREQUAL "vorn 3.0\n")
  message(FATAL_ERROR "the packaged vorn says '${version}' (status ${status})")
endif()
execute_process(COMMAND "${root}/usr/bin/vorn-preview" --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version STREQUAL "vorn-preview 3.0\n")
  message(FATAL_ERROR "the packaged vorn-preview says '${version}' (status ${status})")
endif()
foreach(page vorn vorn-preview)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "MANPATH=${root}/usr/share/man" ${found_man} -w ${page}
                  OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT where STREQUAL "${root}/usr/share/man/man1/${page}.1")
    message(FATAL_ERROR "man -w ${page} gives '${where}' (status ${status})")
  endif()
endforeach()
# The option words complete: q gives qc, qs and qt.
execute_process(COMMAND ${found_bash} -c
                "source '${root}/usr/share/bash-completion/completions/vorn'; COMP_WORDS=(vorn q); COMP_CWORD=1; _vorn; echo \"\${COMPREPLY[*]}\""
                OUTPUT_VARIABLE completed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT completed STREQUAL "qs qc qt")
  message(FATAL_ERROR "the bash completion of 'vorn q' gives '${completed}'")
endif()
message(STATUS "${debs}: unpacked, vorn --version and man -w vorn from ${root}")
file(REMOVE_RECURSE "${WORK}")
