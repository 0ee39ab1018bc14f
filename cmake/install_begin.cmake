# Run first by cmake --install (see install.cmake): notes which of the
# folders the install puts files in, and which of their parents, do not
# exist yet, so that install_record.cmake can record them as made by it.
# A release build is installed stripped, as cmake --install --strip does.
set(zanvelt_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(zanvelt_made_folders "")
foreach(folder IN LISTS ZANVELT_INSTALL_FOLDERS)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${zanvelt_root}" NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  while(NOT EXISTS "${folder}" AND NOT folder STREQUAL "/")
    list(APPEND zanvelt_made_folders "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES zanvelt_made_folders)

if(CMAKE_INSTALL_CONFIG_NAME MATCHES "^(Release|MinSizeRel)$")
  set(CMAKE_INSTALL_DO_STRIP 1)
endif()
