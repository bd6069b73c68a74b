# The generated asset pack matches the manifest, and the generator and the
# checker behave (same bytes every time, unsafe manifests refused, damaged files found).
add_test(NAME asset_pack_matches_manifest
         COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/assets/check_pack.py
                 --manifest ${PROJECT_SOURCE_DIR}/assets/manifest.tsv
                 --pack ${PROJECT_BINARY_DIR}/assets/pack)
add_test(NAME asset_pack_tools
         COMMAND ${Python3_EXECUTABLE} -B -m unittest discover -s ${CMAKE_CURRENT_LIST_DIR} -p "test_*.py")
if(TARGET asset_pack_2x)
  add_test(NAME asset_pack_2x_matches_manifest
           COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/assets/check_pack.py
                   --manifest ${PROJECT_SOURCE_DIR}/assets/manifest.tsv
                   --pack ${PROJECT_BINARY_DIR}/assets/pack-2x)
endif()
