# One test per scenario script tests/scenarios/NAME.sim: the simulator plays it
# on the placeholder pack and every line of NAME.expect must appear in order.
if(TARGET tiara-sim)
  file(GLOB SCENARIO_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.sim)
  foreach(script ${SCENARIO_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME scenario.${name}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_trace.py
                     --sim $<TARGET_FILE:tiara-sim> --assets ${PROJECT_BINARY_DIR}/assets/pack
                     ${script} ${CMAKE_CURRENT_LIST_DIR}/${name}.expect)
  endforeach()
endif()
