# Robustness runs of what several programs share: two writers of one
# settings file. The suite runs a few seconds of it; the full minute:
#   build/tests/tiara-settings-race --seconds 60 --kills 200 DIR
set(RACE_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(tiara-settings-race ${RACE_DIR}/SettingsRace.cpp)
target_link_libraries(tiara-settings-race PRIVATE tiara_engine)
tiara_warnings(tiara-settings-race)
add_test(NAME settings_race.short
         COMMAND tiara-settings-race --seconds 3 --kills 20 ${PROJECT_BINARY_DIR}/settings-race)
set_tests_properties(settings_race.short PROPERTIES TIMEOUT 120)
