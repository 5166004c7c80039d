# The help page Readme.htm, which the game opens beside itself: one page for every system, its
# parts that differ (where the files live, the default temporary folder, the file manager)
# taken from resources/readme_<system>.cmake. It is written next to the executable, where the
# game looks for it, and SOROBINA_HELP_PAGE names it for the install.
if(WIN32)
  include("${PROJECT_SOURCE_DIR}/resources/readme_windows.cmake")
else()
  include("${PROJECT_SOURCE_DIR}/resources/readme_posix.cmake")
endif()
set(SOROBINA_HELP_PAGE "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Readme.htm")
configure_file("${PROJECT_SOURCE_DIR}/resources/Readme.htm.in" "${SOROBINA_HELP_PAGE}" @ONLY)
