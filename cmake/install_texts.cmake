# Run by cmake --install before it installs the desktop entry and the manual
# (see install.cmake): fills in the program's and the data's paths under the
# prefix of this install.
set(zanvelt_program "${ZANVELT_PROGRAM}")
cmake_path(ABSOLUTE_PATH zanvelt_program BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
set(ZANVELT_MANUAL_DATA_FOLDER "${ZANVELT_DATA_DESTINATION}")
cmake_path(ABSOLUTE_PATH ZANVELT_MANUAL_DATA_FOLDER BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)

# A desktop entry's command is quoted when it holds anything but plain
# characters; inside the quotes " ` $ and \ take a backslash, and every
# backslash of the entry's value is written twice.
set(ZANVELT_DESKTOP_EXEC "${zanvelt_program}")
if(ZANVELT_DESKTOP_EXEC MATCHES "[^A-Za-z0-9/._+,=:@-]")
  string(REPLACE "\\" "\\\\\\\\" ZANVELT_DESKTOP_EXEC "${ZANVELT_DESKTOP_EXEC}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" ZANVELT_DESKTOP_EXEC "${ZANVELT_DESKTOP_EXEC}")
  endforeach()
  set(ZANVELT_DESKTOP_EXEC "\"${ZANVELT_DESKTOP_EXEC}\"")
endif()

foreach(text IN LISTS ZANVELT_TEXTS)
  configure_file("${text}.in" "${text}" @ONLY)
endforeach()
