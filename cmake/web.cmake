# The game for the browser, built with emscripten (the web preset): the
# portable core of the platform layer with the web backend, the game, and
# the page's program (tools/web/main.cpp), linked to zanvelt.js and
# zanvelt.wasm. The data come from a native build of the tools
# (ZANVELT_HOST_BUILD, by default build/release): the pictures, sounds and
# map its generator and map compiler made, the music as a lossless FLAC copy
# of bgm.wav (the WAV alone is 17 MB), and the glyph atlas of its text.
# Everything the page needs lands in ${CMAKE_BINARY_DIR}/site.

set(ZANVELT_HOST_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "A native build of the game whose data and zanvelt-glyphs the browser build uses")
set(host_data ${ZANVELT_HOST_BUILD}/data)
set(host_glyphs ${ZANVELT_HOST_BUILD}/tools/glyphs/zanvelt-glyphs)
set(host_icon ${ZANVELT_HOST_BUILD}/icons/icon-64.png)
foreach(needed ${host_data}/map.bmp ${host_data}/bgm.wav ${host_glyphs} ${host_icon})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "The browser build needs ${needed}: build the native tools first "
                        "(scripts/web.sh does), or set ZANVELT_HOST_BUILD to a native build folder.")
  endif()
endforeach()
find_program(FLAC_EXECUTABLE flac REQUIRED)

set(site ${CMAKE_BINARY_DIR}/site)
set(package ${CMAKE_BINARY_DIR}/package)  # what goes into zanvelt.data, as /data

# Exceptions reach the game's catch (a failed allocation of a picture or a
# sound) instead of ending the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The glyph atlas, rendered by the native build's text.
set(atlas_source ${CMAKE_BINARY_DIR}/glyph_atlas_data.cpp)
add_custom_command(
  OUTPUT ${atlas_source}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${host_glyphs} ${atlas_source}
  DEPENDS ${host_glyphs}
  COMMENT "Rendering the glyph atlas with the native text"
  VERBATIM)

file(GLOB core_sources CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER core_sources EXCLUDE REGEX "src/platform/picture_(png|jpeg)\\.cpp$")
file(GLOB web_sources CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(zanvelt_platform STATIC ${core_sources} ${web_sources} ${atlas_source})
target_include_directories(zanvelt_platform PUBLIC src)

file(GLOB game_sources CONFIGURE_DEPENDS
  src/shell/*.cpp src/world/*.cpp src/play/*.cpp src/effects/*.cpp src/scenes/*.cpp)
list(FILTER game_sources EXCLUDE REGEX "src/shell/main\\.cpp$")
add_library(zanvelt_game STATIC ${game_sources})
target_include_directories(zanvelt_game PUBLIC src)
target_link_libraries(zanvelt_game PUBLIC zanvelt_platform)

add_library(zanvelt_replay STATIC tools/replay/input_script.cpp tools/replay/replay_options.cpp
  tools/replay/replay_run.cpp)
target_include_directories(zanvelt_replay PUBLIC tools)
target_link_libraries(zanvelt_replay PUBLIC zanvelt_game)

# The data package: everything the game reads but the music, which the page
# fetches as its compressed copy once the title is up.
file(GLOB host_files ${host_data}/*.bmp ${host_data}/*.wav)
list(FILTER host_files EXCLUDE REGEX "/bgm\\.wav$")
set(packaged "")
foreach(file ${host_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${package}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${package}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND packaged ${package}/${name})
endforeach()
add_custom_command(
  OUTPUT ${site}/bgm.flac
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${FLAC_EXECUTABLE} --silent --force --best --no-preserve-modtime -o ${site}/bgm.flac ${host_data}/bgm.wav
  DEPENDS ${host_data}/bgm.wav
  COMMENT "Compressing the music for the browser (lossless)"
  VERBATIM)
add_custom_command(
  OUTPUT ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/web/index.html ${site}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/index.html VERBATIM)
add_custom_command(
  OUTPUT ${site}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${host_icon} ${site}/icon.png
  DEPENDS ${host_icon} VERBATIM)
add_custom_target(zanvelt_site DEPENDS ${packaged} ${site}/bgm.flac ${site}/index.html ${site}/icon.png)

add_executable(zanvelt tools/web/main.cpp)
target_link_libraries(zanvelt PRIVATE zanvelt_replay zanvelt_game)
add_dependencies(zanvelt zanvelt_site)
set_target_properties(zanvelt PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
# The frame loop waits for animation frames and for a hidden page to be
# shown again (Asyncify). Only direct calls lead there: main, the scene
# chain, presenting and the message pump; the files on that way are built
# without exceptions, so no call on it goes through the exception
# trampolines that Asyncify cannot unwind.
set_source_files_properties(tools/web/main.cpp src/shell/game_loop.cpp src/platform/system.cpp
  src/platform/web/window.cpp PROPERTIES COMPILE_OPTIONS -fno-exceptions)
set(web_library ${PROJECT_SOURCE_DIR}/src/platform/web/library.js)
set_property(TARGET zanvelt APPEND PROPERTY LINK_DEPENDS ${web_library} ${packaged})
target_link_options(zanvelt PRIVATE
  --js-library ${web_library}
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_IGNORE_INDIRECT=1"
  "SHELL:-s ASYNCIFY_IMPORTS=['zv_waitFrame','zv_waitVisible']"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s MAXIMUM_MEMORY=1073741824"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  "SHELL:-s INVOKE_RUN=1"
  -lidbfs.js
  "SHELL:--preload-file ${package}@/data")
