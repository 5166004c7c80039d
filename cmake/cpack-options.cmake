# Read by cpack for each generator: the installer has a name of its own.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "Sorobina-${CPACK_PACKAGE_VERSION}-setup")
endif()
