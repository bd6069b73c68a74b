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

# The same pack at twice the size (every picture 2N x 2M pixels, with its scale
# file), as tablet art would be: the density test plays it against the scale-1
# shots, and benchmarks measure what bigger pictures cost.
#   cmake --build build --target asset_pack_2x      # into <build>/assets/pack-2x
set(TIARA_ASSET_PACK_2X_DIR ${PROJECT_BINARY_DIR}/assets/pack-2x CACHE INTERNAL "The placeholder pack at scale 2")
set(_asset_stamp_2x ${PROJECT_BINARY_DIR}/assets/pack-2x.stamp)
add_custom_command(
  OUTPUT ${_asset_stamp_2x}
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/generate.py
          --manifest ${CMAKE_CURRENT_LIST_DIR}/manifest.tsv
          --out ${TIARA_ASSET_PACK_2X_DIR} --scale 2
  COMMAND ${CMAKE_COMMAND} -E touch ${_asset_stamp_2x}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/manifest.tsv ${CMAKE_CURRENT_LIST_DIR}/generate.py ${_asset_generator_sources}
  COMMENT "Generating the placeholder asset pack at scale 2"
  VERBATIM)
add_custom_target(asset_pack_2x ALL DEPENDS ${_asset_stamp_2x})
