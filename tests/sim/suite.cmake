# Tests of the simulator itself and of the scenario checker.
set(SIM_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME sim.check_trace COMMAND ${Python3_EXECUTABLE} ${SIM_TEST_DIR}/test_check_trace.py)

if(TARGET tiara-sim)
  foreach(group Determinism MalformedLines CommandLine TraceShape Files Shots MissingAssets)
    add_test(NAME sim.${group} COMMAND ${Python3_EXECUTABLE} ${SIM_TEST_DIR}/test_sim.py ${group})
    set_tests_properties(sim.${group} PROPERTIES
      ENVIRONMENT "TIARA_SIM=$<TARGET_FILE:tiara-sim>;TIARA_ASSETS=${PROJECT_BINARY_DIR}/assets/pack")
  endforeach()
  # Without headless GL the shot tests say so and count as skipped.
  set_tests_properties(sim.Shots PROPERTIES SKIP_REGULAR_EXPRESSION "skipped=")

  # The pieces of the simulator that are plain functions: numbers, strings,
  # script lines, and the touch path from design units to the game.
  file(GLOB SIM_UNIT_SOURCES CONFIGURE_DEPENDS ${SIM_TEST_DIR}/*.cpp)
  add_executable(sim_tests ${SIM_UNIT_SOURCES})
  target_link_libraries(sim_tests PRIVATE tiara_sim_core GTest::gtest_main)
  target_include_directories(sim_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  tiara_warnings(sim_tests)
  gtest_discover_tests(sim_tests WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "TIARA_ASSETS=${PROJECT_BINARY_DIR}/assets/pack")
endif()
