# Training run of the instrumented vorn: converts the shipped examples and
# a generated file in the layouts people use, then writes the stamp header
# the optimised vorn's objects include, so that a new profile rebuilds them.
#   cmake -DTRAIN=... -DMAKE_DOTS=... -DSOURCE_DIR=... -DPROFILE_DIR=...
#         -DWORK_DIR=... -DSTAMP=... -P pgo_train.cmake
file(REMOVE_RECURSE "${PROFILE_DIR}")
file(MAKE_DIRECTORY "${PROFILE_DIR}" "${WORK_DIR}")

set(generated "${WORK_DIR}/train.vrn")
execute_process(COMMAND "${MAKE_DOTS}" 100000 150 OUTPUT_FILE "${generated}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "pgo: making the training data failed (${made})")
endif()
file(GLOB examples "${SOURCE_DIR}/examples/*.vrn")

set(option_sets "" "p" "v" "v n Thing" "so" "co" "g" "m" "b" "p g" "p m" "v m n Thing" "c" "cv" "qc qs"
                "sv" "b bs" "3" "9" "d" "n Thing tu Gold" "glb" "glb gi" "glb gs 12")
foreach(input ${generated} ${examples})
  foreach(words IN LISTS option_sets)
    separate_arguments(args UNIX_COMMAND "${words}")
    execute_process(COMMAND "${TRAIN}" i "${input}" o "${WORK_DIR}/train.inc" qt ${args}
                    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
    # A refused run still profiles the paths it took; only a build with no
    # profile at all is an error.
    if(NOT status EQUAL 0)
      message(STATUS "pgo: training run '${words}' on ${input} ended with status ${status}")
    endif()
  endforeach()
endforeach()
file(REMOVE "${WORK_DIR}/train.inc" "${generated}")

file(GLOB_RECURSE profiles "${PROFILE_DIR}/*.gcda")
if(NOT profiles)
  message(FATAL_ERROR "pgo: the training run left no profiles in ${PROFILE_DIR}")
endif()
string(TIMESTAMP now "%Y-%m-%dT%H:%M:%S")
file(WRITE "${STAMP}" "// profile of ${now}\n")
