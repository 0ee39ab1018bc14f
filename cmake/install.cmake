# cmake --install: the program in bin/, its data in share/zanvelt/data, and
# what a desktop needs to list and launch it: the desktop entry, icons in
# the hicolor theme, AppStream metainfo and a manual page. Each install
# keeps a record of what it put where (install_record.cmake), so that the
# uninstall target can take exactly that away again (uninstall.cmake).
set(ZANVELT_APP_ID io.github.zanvelt.Zanvelt)
set(ZANVELT_HOMEPAGE "https://github.com/zanvelt/zanvelt" CACHE STRING
    "The game's home page, named in the metainfo")
# Where docs/screens/ is published, for software centres to show. Left
# empty, the metainfo names no screenshots.
set(ZANVELT_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web folder holding the screenshots of docs/screens/ (the metainfo lists them only when set)")
# Build folders configured before kept the old placeholder default.
if(ZANVELT_SCREENSHOT_BASE_URL STREQUAL "https://zanvelt.example/screens/")
  set_property(CACHE ZANVELT_SCREENSHOT_BASE_URL PROPERTY VALUE "")
endif()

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

# Screenshots only at an address that can be real: the reserved example
# names (RFC 2606) are what a placeholder looks like.
set(ZANVELT_METAINFO_SCREENSHOTS "")
if(ZANVELT_SCREENSHOT_BASE_URL)
  if(NOT ZANVELT_SCREENSHOT_BASE_URL MATCHES "^https?://[^/]+")
    message(WARNING "ZANVELT_SCREENSHOT_BASE_URL is not a web address; the metainfo lists no screenshots")
  elseif(ZANVELT_SCREENSHOT_BASE_URL MATCHES "^https?://([^/]*[.@])?(example(\\.(com|net|org))?|invalid|test|localhost)(:[0-9]+)?(/|$)")
    message(WARNING "ZANVELT_SCREENSHOT_BASE_URL is a placeholder address; the metainfo lists no screenshots")
  else()
    set(zanvelt_screens_url ${ZANVELT_SCREENSHOT_BASE_URL})
    if(NOT zanvelt_screens_url MATCHES "/$")
      string(APPEND zanvelt_screens_url "/")
    endif()
    file(READ ${PROJECT_SOURCE_DIR}/dist/metainfo-screenshots.xml.in zanvelt_screenshots_template)
    string(CONFIGURE "${zanvelt_screenshots_template}" ZANVELT_METAINFO_SCREENSHOTS @ONLY)
  endif()
endif()

set(ZANVELT_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml @ONLY)
# The desktop entry starts the program by its full path, and the manual names
# the data folder, both under the prefix the game is installed to, which is
# known only when installing (cmake --install --prefix): their placeholders
# stay for then (install_texts.cmake).
set(ZANVELT_DESKTOP_EXEC "@ZANVELT_DESKTOP_EXEC@")
set(ZANVELT_MANUAL_DATA_FOLDER "@ZANVELT_MANUAL_DATA_FOLDER@")
configure_file(${ZANVELT_DIST_DIR}/zanvelt.desktop.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop.in @ONLY)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.6.in ${CMAKE_BINARY_DIR}/dist/zanvelt.6.in @ONLY)

# Where the files go, relative to the prefix.
set(zanvelt_data_destination ${CMAKE_INSTALL_DATADIR}/zanvelt/data)
set(zanvelt_install_folders ${CMAKE_INSTALL_BINDIR} ${zanvelt_data_destination}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${ZANVELT_ICON_SIZES})
  list(APPEND zanvelt_install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(ZANVELT_INSTALL_RECORDS ${CMAKE_BINARY_DIR}/install-records)

# What the install scripts below need to know of this build.
install(CODE "
set(ZANVELT_INSTALL_FOLDERS \"${zanvelt_install_folders}\")
set(ZANVELT_INSTALL_RECORDS \"${ZANVELT_INSTALL_RECORDS}\")
set(ZANVELT_PROGRAM \"${CMAKE_INSTALL_BINDIR}/zanvelt\")
set(ZANVELT_DATA_DESTINATION \"${zanvelt_data_destination}\")
set(ZANVELT_TEXTS \"${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop;${CMAKE_BINARY_DIR}/dist/zanvelt.6\")
")
# First: which folders this install is about to make; release builds stripped.
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_begin.cmake)
install(TARGETS zanvelt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${zanvelt_asset_files} ${ZANVELT_MAP_PICTURE} DESTINATION ${zanvelt_data_destination})
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ZANVELT_ICON_SIZES})
  install(FILES ${ZANVELT_ICON_DIR}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZANVELT_APP_ID}.png)
endforeach()
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_texts.cmake)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/zanvelt.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Last: the record of this install.
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_record.cmake)

# cmake --build <dir> --target uninstall takes away what cmake --install put
# under the configured prefix (and DESTDIR, as given when installing).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -D ZANVELT_INSTALL_RECORDS=${ZANVELT_INSTALL_RECORDS}
          -D CMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what cmake --install put under ${CMAKE_INSTALL_PREFIX}"
  USES_TERMINAL VERBATIM)
