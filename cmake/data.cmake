# The game's pictures and sounds, generated into the data folder the game
# reads (build/<preset>/data) and regenerated whenever the generator changes.
# The map picture in the same folder comes from the map compiler.
set(ZANVELT_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(ZANVELT_GENERATED_ASSETS
  shock.bmp block_oneway.bmp block_dash.bmp block_save.bmp
  item_gps.bmp item_map.bmp item_dashup.bmp item_dashdown.bmp item_afterjump.bmp item_gravitydown.bmp
  title.bmp icon.bmp
  se_shock.wav se_break.wav se_itemget.wav se_select.wav bgm.wav)
list(TRANSFORM ZANVELT_GENERATED_ASSETS PREPEND ${ZANVELT_DATA_DIR}/ OUTPUT_VARIABLE zanvelt_asset_files)

add_custom_command(
  OUTPUT ${zanvelt_asset_files}
  COMMAND zanvelt-assetgen ${ZANVELT_DATA_DIR}
  DEPENDS zanvelt-assetgen
  COMMENT "Generating pictures and sounds into ${ZANVELT_DATA_DIR}"
  VERBATIM)
add_custom_target(zanvelt_data ALL DEPENDS ${zanvelt_asset_files})
add_dependencies(zanvelt zanvelt_data)
