# cmake --install: the program in bin/, its data in share/zanvelt/data, and
# what a desktop needs to list and launch it: the desktop entry, icons in
# the hicolor theme, AppStream metainfo and a manual page.
set(ZANVELT_APP_ID io.github.zanvelt.Zanvelt)
# Where docs/screens/ is published, for software centres to show the
# screenshots the metainfo names.
set(ZANVELT_SCREENSHOT_BASE_URL "https://zanvelt.example/screens/" CACHE STRING
    "Web folder holding the screenshots of docs/screens/ named in the metainfo")

set(ZANVELT_ICON_SIZES 32 64 128 256)
set(ZANVELT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(zanvelt_icon_files "")
foreach(size ${ZANVELT_ICON_SIZES})
  list(APPEND zanvelt_icon_files ${ZANVELT_ICON_DIR}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${zanvelt_icon_files}
  COMMAND zanvelt-assetgen --icons ${ZANVELT_ICON_DIR}
  DEPENDS zanvelt-assetgen
  COMMENT "Drawing the desktop icons into ${ZANVELT_ICON_DIR}"
  VERBATIM)
add_custom_target(zanvelt_icons ALL DEPENDS ${zanvelt_icon_files})

set(ZANVELT_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.desktop.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop @ONLY)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml @ONLY)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.6.in ${CMAKE_BINARY_DIR}/dist/zanvelt.6 @ONLY)

install(TARGETS zanvelt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${zanvelt_asset_files} ${ZANVELT_MAP_PICTURE} DESTINATION ${CMAKE_INSTALL_DATADIR}/zanvelt/data)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ZANVELT_ICON_SIZES})
  install(FILES ${ZANVELT_ICON_DIR}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZANVELT_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/zanvelt.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
