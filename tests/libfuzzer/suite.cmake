# Coverage-guided fuzz targets (libFuzzer), built only in a clang build with
# -DTIARA_LIBFUZZER=ON (test.sh and scripts/fuzz.sh make one in build-fuzz).
# Each target starts from its committed seed corpus in corpus/NAME; the suite
# runs each for TIARA_LIBFUZZER_SECONDS, scripts/fuzz.sh for as long as asked.
if(TIARA_LIBFUZZER AND TARGET tiara_sim_core)
  set(LIBFUZZER_DIR ${CMAKE_CURRENT_LIST_DIR})
  set(TIARA_LIBFUZZER_SECONDS 45 CACHE STRING "Seconds the suite runs each fuzz target")
  add_custom_target(libfuzzer_targets)
  foreach(target picture particle_list settings script_line session)
    string(REPLACE "_" ";" words ${target})
    set(source "")
    foreach(word ${words})
      string(SUBSTRING ${word} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(APPEND source ${first}${rest})
    endforeach()
    add_executable(fuzz_${target} ${LIBFUZZER_DIR}/${source}Target.cpp)
    target_link_libraries(fuzz_${target} PRIVATE tiara_sim_core)
    target_include_directories(fuzz_${target} PRIVATE ${LIBFUZZER_DIR})
    target_compile_definitions(fuzz_${target} PRIVATE ASSET_PACK="${PROJECT_BINARY_DIR}/assets/pack")
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    if(TARGET asset_pack)
      add_dependencies(fuzz_${target} asset_pack)
    endif()
    add_dependencies(libfuzzer_targets fuzz_${target})
    # New inputs go to the build's own corpus; the committed seeds stay as they are.
    add_test(NAME libfuzzer.${target}
             COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                     ${LIBFUZZER_DIR}/run_target.sh $<TARGET_FILE:fuzz_${target}> ${TIARA_LIBFUZZER_SECONDS}
                     ${PROJECT_BINARY_DIR}/fuzz-work/${target} ${LIBFUZZER_DIR}/corpus/${target})
    set_tests_properties(libfuzzer.${target} PROPERTIES LABELS libfuzzer TIMEOUT 600)
  endforeach()
endif()
