# The map picture the game reads, compiled from the world text by the build.
set(ZANVELT_WORLD_TEXT ${PROJECT_SOURCE_DIR}/levels/world.txt)
set(ZANVELT_MAP_PICTURE ${CMAKE_BINARY_DIR}/data/map.bmp)

add_custom_command(
  OUTPUT ${ZANVELT_MAP_PICTURE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND zanvelt-mapc compile ${ZANVELT_WORLD_TEXT} ${ZANVELT_MAP_PICTURE}
  DEPENDS ${ZANVELT_WORLD_TEXT} zanvelt-mapc
  COMMENT "Compiling levels/world.txt into data/map.bmp"
  VERBATIM)
add_custom_target(zanvelt_map ALL DEPENDS ${ZANVELT_MAP_PICTURE})
add_dependencies(zanvelt zanvelt_map)
