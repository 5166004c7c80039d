# Install layout and packages of the game.
#
# The game keeps its records and settings in its application folder, the executable's own
# folder, and reads them from the current directory; so the executable and its help page live
# together in one program folder, and whatever starts the game makes that folder current.
#
# Linux (<prefix> is ~/.local for one player, /usr or /usr/local for everyone):
#   <prefix>/lib/sorobina/sorobina, Readme.htm   the program folder
#   <prefix>/bin/sorobina                         launcher: enters the application folder
#   <prefix>/share/applications, metainfo, icons  desktop entry, AppStream data, icons
# Windows: sorobina.exe and Readme.htm together at the top of the install folder.

set(SOROBINA_APP_ID io.github.sorobina.Sorobina)
set(SOROBINA_HOMEPAGE "https://github.com/sorobina/sorobina"
    CACHE STRING "Home page named in the AppStream data")
set(SOROBINA_SCREENSHOTS "https://raw.githubusercontent.com/sorobina/sorobina/main/docs/screens"
    CACHE STRING "Web folder holding the screenshots named in the AppStream data")

if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
  set(SOROBINA_PROGRAM_DIR .)
else()
  set(SOROBINA_PROGRAM_DIR lib/sorobina)
endif()
include(GNUInstallDirs)

install(TARGETS sorobina RUNTIME DESTINATION ${SOROBINA_PROGRAM_DIR})
install(FILES "${PROJECT_SOURCE_DIR}/resources/Readme.htm" DESTINATION ${SOROBINA_PROGRAM_DIR})

if(WIN32)
  if(COMMAND qt_generate_deploy_app_script)
    qt_generate_deploy_app_script(TARGET sorobina FILENAME_VARIABLE sorobina_deploy
                                  NO_UNSUPPORTED_PLATFORM_ERROR)
    install(SCRIPT "${sorobina_deploy}")
  endif()
elseif(UNIX AND NOT APPLE)
  set(sorobina_packaging "${PROJECT_SOURCE_DIR}/packaging")
  # The launcher and the desktop entry name absolute paths under the prefix, which is known
  # only when installing (cmake --install --prefix, or CPack's), so they are written then,
  # straight into their place. The launcher quotes its path for the shell; the desktop entry
  # quotes it so that a prefix may hold blanks.
  install(CODE "
    set(sorobina_sources [[${sorobina_packaging}]])
    set(sorobina_app_id ${SOROBINA_APP_ID})
    set(sorobina_program_dir ${SOROBINA_PROGRAM_DIR})
    set(sorobina_bindir ${CMAKE_INSTALL_BINDIR})
    set(sorobina_datadir ${CMAKE_INSTALL_DATADIR})")
  install(CODE [[
    set(SOROBINA_PROGRAM_FOLDER "${CMAKE_INSTALL_PREFIX}/${sorobina_program_dir}")
    string(REPLACE "'" "'\\''" SOROBINA_PROGRAM_FOLDER "${SOROBINA_PROGRAM_FOLDER}")
    set(SOROBINA_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${sorobina_bindir}/sorobina")
    set(sorobina_launcher "$ENV{DESTDIR}${SOROBINA_LAUNCHER}")
    set(sorobina_entry
        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${sorobina_datadir}/applications/${sorobina_app_id}.desktop")
    message(STATUS "Installing: ${sorobina_launcher}")
    configure_file("${sorobina_sources}/sorobina.sh.in" "${sorobina_launcher}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    message(STATUS "Installing: ${sorobina_entry}")
    configure_file("${sorobina_sources}/${sorobina_app_id}.desktop.in" "${sorobina_entry}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${sorobina_launcher}" "${sorobina_entry}")
  ]])

  configure_file("${sorobina_packaging}/${SOROBINA_APP_ID}.metainfo.xml.in"
                 "${CMAKE_CURRENT_BINARY_DIR}/${SOROBINA_APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${SOROBINA_APP_ID}.metainfo.xml"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/icons/hicolor"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/sorobina.svg"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/packaging.cmake")
