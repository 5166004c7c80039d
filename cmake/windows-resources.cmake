# The resources of sorobina.exe (resources/windows): the game's icon made from the PNG icons of
# resources/icons at build time, the version information of the project, the copyright holder
# of LICENSE as the company, and the manifest.
find_program(SOROBINA_ICOTOOL icotool REQUIRED)

set(sorobina_resources "${CMAKE_CURRENT_BINARY_DIR}/windows-resources")
set(SOROBINA_ICON "${sorobina_resources}/sorobina.ico")
# The installer wears the same icon.
set(SOROBINA_ICON "${SOROBINA_ICON}" PARENT_SCOPE)
set(SOROBINA_MANIFEST "${sorobina_resources}/sorobina.exe.manifest")
# Windows' own sizes, in full colour with their transparency; the largest is kept as PNG, as
# Windows reads it.
set(sorobina_icon_args)
set(sorobina_icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png "${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/sorobina.png")
  list(APPEND sorobina_icon_pngs "${png}")
  if(size EQUAL 256)
    list(APPEND sorobina_icon_args "--raw=${png}")
  else()
    list(APPEND sorobina_icon_args "${png}")
  endif()
endforeach()
add_custom_command(OUTPUT "${SOROBINA_ICON}"
  COMMAND "${SOROBINA_ICOTOOL}" --create --bit-depth=32 --output "${SOROBINA_ICON}" ${sorobina_icon_args}
  DEPENDS ${sorobina_icon_pngs} VERBATIM)
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/sorobina.exe.manifest.in"
               "${SOROBINA_MANIFEST}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/sorobina.rc.in"
               "${sorobina_resources}/sorobina.rc" @ONLY)
target_sources(sorobina PRIVATE "${sorobina_resources}/sorobina.rc" "${SOROBINA_ICON}")
set_source_files_properties("${sorobina_resources}/sorobina.rc" PROPERTIES
                            OBJECT_DEPENDS "${SOROBINA_ICON};${SOROBINA_MANIFEST}")
