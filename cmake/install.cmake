# cmake --install: the program in bin/, its data in share/zanvelt/data, and
# what a desktop needs to list and launch it: the desktop entry, icons in
# the hicolor theme, AppStream metainfo and a manual page. Each install
# keeps a record of what it put where, so that the uninstall target can
# take exactly that away again.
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
configure_file(${ZANVELT_DIST_DIR}/zanvelt.desktop.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop @ONLY)
configure_file(${ZANVELT_DIST_DIR}/zanvelt.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml @ONLY)
# The manual names the data folder of the prefix the game is installed to,
# which is known only when installing: that placeholder stays for then.
set(ZANVELT_MANUAL_DATA_FOLDER "@ZANVELT_MANUAL_DATA_FOLDER@")
configure_file(${ZANVELT_DIST_DIR}/zanvelt.6.in ${CMAKE_BINARY_DIR}/dist/zanvelt.6.in @ONLY)

# Where the files go, relative to the prefix.
set(zanvelt_data_destination ${CMAKE_INSTALL_DATADIR}/zanvelt/data)
set(zanvelt_install_folders ${CMAKE_INSTALL_BINDIR} ${zanvelt_data_destination}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${ZANVELT_ICON_SIZES})
  list(APPEND zanvelt_install_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# First of all: which folders this install is about to make.
install(CODE "
set(zanvelt_root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
set(zanvelt_made_folders \"\")
foreach(folder ${zanvelt_install_folders})
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY \"\${zanvelt_root}\" NORMALIZE)
  while(NOT EXISTS \"\${folder}\" AND NOT folder STREQUAL \"/\")
    list(APPEND zanvelt_made_folders \"\${folder}\")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
# A release build is installed stripped, as CMake's --strip does.
if(CMAKE_INSTALL_CONFIG_NAME MATCHES \"^(Release|MinSizeRel)$\")
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
")

install(TARGETS zanvelt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${zanvelt_asset_files} ${ZANVELT_MAP_PICTURE} DESTINATION ${zanvelt_data_destination})
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZANVELT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ZANVELT_ICON_SIZES})
  install(FILES ${ZANVELT_ICON_DIR}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ZANVELT_APP_ID}.png)
endforeach()
install(CODE "
set(ZANVELT_MANUAL_DATA_FOLDER \"${zanvelt_data_destination}\")
cmake_path(ABSOLUTE_PATH ZANVELT_MANUAL_DATA_FOLDER BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE)
configure_file(\"${CMAKE_BINARY_DIR}/dist/zanvelt.6.in\" \"${CMAKE_BINARY_DIR}/dist/zanvelt.6\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/dist/zanvelt.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Last: the record of this install, added to what earlier installs to the
# same place recorded (cmake's install_manifest.txt keeps only the last
# install, and without DESTDIR).
set(ZANVELT_INSTALL_RECORDS ${CMAKE_BINARY_DIR}/install-records)
install(CODE "
string(MD5 zanvelt_key \"\${zanvelt_root}\")
set(zanvelt_record \"${ZANVELT_INSTALL_RECORDS}/\${zanvelt_key}.txt\")
set(zanvelt_files \"\")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  list(APPEND zanvelt_files \"\$ENV{DESTDIR}\${file}\")
endforeach()
if(EXISTS \"\${zanvelt_record}\")
  file(STRINGS \"\${zanvelt_record}\" zanvelt_earlier)
  foreach(line IN LISTS zanvelt_earlier)
    if(line MATCHES \"^file (.*)$\")
      list(APPEND zanvelt_files \"\${CMAKE_MATCH_1}\")
    elseif(line MATCHES \"^folder (.*)$\")
      list(APPEND zanvelt_made_folders \"\${CMAKE_MATCH_1}\")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES zanvelt_files)
list(REMOVE_DUPLICATES zanvelt_made_folders)
set(zanvelt_lines \"root \${zanvelt_root}\\n\")
foreach(file IN LISTS zanvelt_files)
  string(APPEND zanvelt_lines \"file \${file}\\n\")
endforeach()
foreach(folder IN LISTS zanvelt_made_folders)
  string(APPEND zanvelt_lines \"folder \${folder}\\n\")
endforeach()
file(WRITE \"\${zanvelt_record}\" \"\${zanvelt_lines}\")
")

# cmake --build <dir> --target uninstall takes away what cmake --install put
# under the configured prefix (and DESTDIR, as given when installing).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -D ZANVELT_INSTALL_RECORDS=${ZANVELT_INSTALL_RECORDS}
          -D CMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what cmake --install put under ${CMAKE_INSTALL_PREFIX}"
  USES_TERMINAL VERBATIM)
