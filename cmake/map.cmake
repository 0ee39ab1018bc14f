# The map picture the game reads, compiled by the build from the world's
# texts: the head file and one file per band of the tower, joined in this order.
set(ZANVELT_WORLD_TEXTS
  ${PROJECT_SOURCE_DIR}/levels/world.txt
  ${PROJECT_SOURCE_DIR}/levels/foot.txt
  ${PROJECT_SOURCE_DIR}/levels/wind.txt
  ${PROJECT_SOURCE_DIR}/levels/mirrors.txt
  ${PROJECT_SOURCE_DIR}/levels/magenta.txt
  ${PROJECT_SOURCE_DIR}/levels/feather.txt
  ${PROJECT_SOURCE_DIR}/levels/summit.txt
  ${PROJECT_SOURCE_DIR}/levels/summit-top.txt)
set(ZANVELT_MAP_PICTURE ${CMAKE_BINARY_DIR}/data/map.bmp)

add_custom_command(
  OUTPUT ${ZANVELT_MAP_PICTURE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND zanvelt-mapc compile ${ZANVELT_WORLD_TEXTS} ${ZANVELT_MAP_PICTURE}
  DEPENDS ${ZANVELT_WORLD_TEXTS} zanvelt-mapc
  COMMENT "Compiling the world texts in levels/ into data/map.bmp"
  VERBATIM)
add_custom_target(zanvelt_map ALL DEPENDS ${ZANVELT_MAP_PICTURE})
add_dependencies(zanvelt zanvelt_map)
