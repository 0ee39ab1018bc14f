# Fails when a backend's headers reach past its folder: SDL's only into
# src/platform/sdl/, emscripten's only into src/platform/web/. The portable
# core of the platform layer and the game compile for every target.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(offenders "")
foreach(file ${sources})
  file(STRINGS ${file} sdl REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/)")
  file(STRINGS ${file} emscripten REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]emscripten")
  if(sdl AND NOT file MATCHES "/src/platform/sdl/")
    list(APPEND offenders "${file}: ${sdl}")
  endif()
  if(emscripten AND NOT file MATCHES "/src/platform/web/")
    list(APPEND offenders "${file}: ${emscripten}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" message)
  message(FATAL_ERROR "A backend's header outside its folder:\n${message}")
endif()
