# The placeholder asset pack, generated into the build tree by the normal build.
# Tests find it through TIARA_ASSETS; the players use it unless --assets names real art.
set(TIARA_ASSET_PACK_DIR ${PROJECT_BINARY_DIR}/assets/pack CACHE INTERNAL "The generated placeholder asset pack")
set(_asset_stamp ${PROJECT_BINARY_DIR}/assets/pack.stamp)
file(GLOB _asset_generator_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/packgen/*.py)

add_custom_command(
  OUTPUT ${_asset_stamp}
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/generate.py
          --manifest ${CMAKE_CURRENT_LIST_DIR}/manifest.tsv
          --out ${TIARA_ASSET_PACK_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_asset_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/manifest.tsv ${CMAKE_CURRENT_LIST_DIR}/generate.py ${_asset_generator_sources}
  COMMENT "Generating the placeholder asset pack"
  VERBATIM)
add_custom_target(asset_pack ALL DEPENDS ${_asset_stamp})
