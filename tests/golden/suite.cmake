# Golden pictures: every shot script of tests/scenarios/shots/ is played on the
# placeholder pack and each shot it takes is compared with its reference
# picture here (scripts/refresh-golden.sh makes them anew after an intended change).
add_executable(tiara-pictures ${CMAKE_CURRENT_LIST_DIR}/picture_tool.cpp)
target_link_libraries(tiara-pictures PRIVATE PNG::PNG)
tiara_warnings(tiara-pictures)

if(TARGET tiara-sim)
  file(GLOB GOLDEN_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/scenarios/shots/*.sim)
  foreach(script ${GOLDEN_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME golden.${name}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_golden.sh
                     $<TARGET_FILE:tiara-sim> $<TARGET_FILE:tiara-pictures> ${PROJECT_BINARY_DIR}/assets/pack
                     ${script} ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/golden/${name})
  endforeach()
endif()
add_test(NAME golden_picture_tool
         COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/test_picture_tool.py $<TARGET_FILE:tiara-pictures>)
if(TARGET tiara-sim)
  add_test(NAME tour_shows_every_screen
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_tour.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/tour-test)
endif()
# The same scripts on the pack at scale 2: the tour's shots, the settings
# panel's menu button (which the settings button must not cover) and the
# shared picture (kept at the frame's pixel size).
if(TARGET tiara-sim AND TARGET asset_pack_2x)
  foreach(script scripts/tour.sim tests/scenarios/pool_menu_button.sim tests/scenarios/pool_share.sim)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME density.${name}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_density.sh
                     $<TARGET_FILE:tiara-sim> $<TARGET_FILE:tiara-pictures> ${PROJECT_BINARY_DIR}/assets/pack
                     ${PROJECT_BINARY_DIR}/assets/pack-2x ${PROJECT_SOURCE_DIR}/${script}
                     ${PROJECT_BINARY_DIR}/density-test/${name})
  endforeach()
endif()
