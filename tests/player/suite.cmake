# The desktop player under a virtual display, and its frame clock.
set(PLAYER_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
if(TARGET tiara-player)
  set(player_path $<TARGET_FILE:tiara-player>)
else()
  set(player_path "")
endif()
add_test(NAME player.screenshot COMMAND ${Python3_EXECUTABLE} ${PLAYER_TEST_DIR}/test_player.py)
set_tests_properties(player.screenshot PROPERTIES
  ENVIRONMENT "TIARA_PLAYER=${player_path};TIARA_ASSETS=${PROJECT_BINARY_DIR}/assets/pack"
  SKIP_RETURN_CODE 77 TIMEOUT 400)

if(TARGET tiara-sim)
  set(sim_path $<TARGET_FILE:tiara-sim>)
else()
  set(sim_path "")
endif()
add_test(NAME player.record_replay COMMAND ${Python3_EXECUTABLE} ${PLAYER_TEST_DIR}/test_record.py)
set_tests_properties(player.record_replay PROPERTIES
  ENVIRONMENT "TIARA_PLAYER=${player_path};TIARA_SIM=${sim_path};TIARA_ASSETS=${PROJECT_BINARY_DIR}/assets/pack"
  SKIP_RETURN_CODE 77 TIMEOUT 400)

add_executable(player_tests ${PLAYER_TEST_DIR}/SessionRecorderTest.cpp)
target_include_directories(player_tests PRIVATE ${PROJECT_SOURCE_DIR}/apps/tiara)
target_link_libraries(player_tests PRIVATE tiara_player_record GTest::gtest_main)
tiara_warnings(player_tests)
gtest_discover_tests(player_tests DISCOVERY_TIMEOUT 60)
