# Takes away what cmake --install put under $DESTDIR<prefix>, as its record
# says (see install.cmake): the files, then the folders it made, deepest
# first and only when empty, so a folder that holds anything else (the
# player's saves among them) stays.
# Run by the uninstall target: cmake -D ZANVELT_INSTALL_RECORDS=<folder>
# -D CMAKE_INSTALL_PREFIX=<prefix> -P uninstall.cmake
cmake_minimum_required(VERSION 3.25)

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(MD5 key "${root}")
set(record "${ZANVELT_INSTALL_RECORDS}/${key}.txt")
if(NOT EXISTS "${record}")
  set(elsewhere "")
  file(GLOB others "${ZANVELT_INSTALL_RECORDS}/*.txt")
  foreach(other IN LISTS others)
    file(STRINGS "${other}" other_root REGEX "^root " LIMIT_COUNT 1)
    string(REGEX REPLACE "^root " "" other_root "${other_root}")
    string(APPEND elsewhere "\n  ${other_root}")
  endforeach()
  if(elsewhere)
    set(elsewhere "; this build installed under:${elsewhere}\n(set CMAKE_INSTALL_PREFIX or DESTDIR to match)")
  endif()
  message(FATAL_ERROR "This build has installed nothing under ${root}${elsewhere}")
endif()

file(STRINGS "${record}" lines)
set(folders "")
foreach(line IN LISTS lines)
  if(line MATCHES "^file (.*)$")
    set(file "${CMAKE_MATCH_1}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(STATUS "Removing: ${file}")
      file(REMOVE "${file}")
    endif()
  elseif(line MATCHES "^folder (.*)$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Deepest first: a folder's own made folders go before it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB inside LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(inside)
      message(STATUS "Keeping: ${folder} (not empty)")
    else()
      message(STATUS "Removing: ${folder}/")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
file(REMOVE "${record}")
