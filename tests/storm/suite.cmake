# Touch storms: seeded multi-finger sessions on every screen (see Storm.h).
# The suite plays TIARA_STORM_PHASES touch phases per screen; tiara-storm
# (scripts/storm.sh) plays the long campaign.
if(TARGET tiara_sim_core)
  set(STORM_DIR ${CMAKE_CURRENT_LIST_DIR})
  set(TIARA_STORM_PHASES 20000 CACHE STRING "Touch phases per screen that the suite's storm plays")
  add_library(tiara_storm STATIC ${STORM_DIR}/Storm.cpp)
  target_include_directories(tiara_storm PUBLIC ${STORM_DIR})
  target_link_libraries(tiara_storm PUBLIC tiara_sim_core)
  tiara_warnings(tiara_storm)

  add_executable(tiara-storm ${STORM_DIR}/main.cpp)
  target_link_libraries(tiara-storm PRIVATE tiara_storm)
  tiara_warnings(tiara-storm)

  add_executable(storm_tests ${STORM_DIR}/StormTest.cpp)
  target_link_libraries(storm_tests PRIVATE tiara_storm GTest::gtest_main)
  target_compile_definitions(storm_tests PRIVATE
    ASSET_PACK="${PROJECT_BINARY_DIR}/assets/pack"
    STORM_PHASES=${TIARA_STORM_PHASES}
    STORM_FAILURES="${PROJECT_BINARY_DIR}/storm-failures")
  tiara_warnings(storm_tests)
  if(TARGET asset_pack)
    add_dependencies(storm_tests asset_pack)
  endif()
  gtest_discover_tests(storm_tests WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endif()
