# Robustness drivers: every reader of outside input (pictures, particle lists,
# the settings file, script lines, the host's texts) fed seed files and a
# fixed-seed stream of their mutants. Deterministic, bounded, part of the suite.
set(FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FUZZ_SOURCES ${FUZZ_DIR}/Mutator.cpp ${FUZZ_DIR}/PngFuzz.cpp ${FUZZ_DIR}/PlistFuzz.cpp
                 ${FUZZ_DIR}/SettingsFuzz.cpp ${FUZZ_DIR}/HostTextFuzz.cpp)
if(TARGET tiara_sim_core)
  list(APPEND FUZZ_SOURCES ${FUZZ_DIR}/ScriptFuzz.cpp)
endif()
add_executable(fuzz_tests ${FUZZ_SOURCES})
target_link_libraries(fuzz_tests PRIVATE tiara_game GTest::gtest_main ZLIB::ZLIB)
if(TARGET tiara_sim_core)
  target_link_libraries(fuzz_tests PRIVATE tiara_sim_core)
endif()
if(TARGET tiara_engine_jni)
  target_link_libraries(fuzz_tests PRIVATE tiara_engine_jni)
  target_compile_definitions(fuzz_tests PRIVATE FUZZ_JNI_TEXT=1)
endif()
target_include_directories(fuzz_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${FUZZ_DIR})
target_compile_definitions(fuzz_tests PRIVATE
  PARTICLE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/unit/particles/fixtures"
  ASSET_PACK="${PROJECT_BINARY_DIR}/assets/pack"
  SCENARIO_DIR="${PROJECT_SOURCE_DIR}/tests/scenarios")
tiara_warnings(fuzz_tests)
if(TARGET asset_pack)
  add_dependencies(fuzz_tests asset_pack)
endif()
gtest_discover_tests(fuzz_tests WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "TIARA_ASSETS=${PROJECT_BINARY_DIR}/assets/pack")
