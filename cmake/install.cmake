# Install layout and packages of the game.
#
# The game keeps its records and settings in its application folder, the executable's own
# folder, and reads them from the current directory; so the executable and its help page live
# together in one program folder, and whatever starts the game makes that folder current.
#
# Linux (<prefix> is ~/.local for one player, /usr or /usr/local for everyone):
#   <prefix>/lib/sorobina/sorobina, Readme.htm   the program folder, with Qt's Japanese texts
#                                                 in translations/
#   <prefix>/bin/sorobina                         launcher: enters the application folder
#                                                 (/usr/games/sorobina for the prefix /usr)
#   <prefix>/share/applications, metainfo, icons  desktop entry, AppStream data, icons
#   <prefix>/share/man/man6, doc/sorobina         manual page, copyright and changelog
# Windows: sorobina.exe and Readme.htm together at the top of the install folder, with
#   translations/ and what windows-runtime.cmake adds.

set(SOROBINA_APP_ID io.github.sorobina.Sorobina)
set(SOROBINA_HOMEPAGE "https://github.com/sorobina/sorobina"
    CACHE STRING "Home page named in the AppStream data")
set(SOROBINA_SCREENSHOTS "https://raw.githubusercontent.com/sorobina/sorobina/main/docs/screens"
    CACHE STRING "Web folder holding the screenshots named in the AppStream data")
set(CPACK_PACKAGE_CONTACT "Sorobina developers <sorobina@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the packages")
# Qt's own texts (context menus, the buttons of message boxes) in Japanese: the game loads them
# from translations/ beside it first, so that every install has them, whatever else is
# installed. Debian's qt6-translations-l10n has them for the Qt of Debian 12.
set(SOROBINA_QTBASE_JA /usr/share/qt6/translations/qtbase_ja.qm
    CACHE FILEPATH "Qt's Japanese translation, shipped beside the game")
include("${CMAKE_CURRENT_LIST_DIR}/debian-source.cmake")

if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
  set(SOROBINA_PROGRAM_DIR .)
else()
  set(SOROBINA_PROGRAM_DIR lib/sorobina)
endif()
include(GNUInstallDirs)

install(TARGETS sorobina RUNTIME DESTINATION ${SOROBINA_PROGRAM_DIR})
if(UNIX AND NOT APPLE)
  # A stripped install (cmake --install --strip, and CPack's) also drops the compilers' notes.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SOROBINA_PROGRAM_DIR}/$<TARGET_FILE_NAME:sorobina>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
install(FILES "${SOROBINA_HELP_PAGE}" DESTINATION ${SOROBINA_PROGRAM_DIR})
install(FILES "${SOROBINA_QTBASE_JA}" DESTINATION ${SOROBINA_PROGRAM_DIR}/translations)

if(WIN32)
  include("${CMAKE_CURRENT_LIST_DIR}/windows-runtime.cmake")
elseif(UNIX AND NOT APPLE)
  set(sorobina_packaging "${PROJECT_SOURCE_DIR}/packaging")
  # Tells the game that it is an installed copy (the build tree has no such file), which keeps
  # the player's files out of the program folder.
  install(FILES "${sorobina_packaging}/sorobina.installed" DESTINATION ${SOROBINA_PROGRAM_DIR})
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
    # Debian keeps the games of the distribution in /usr/games.
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      set(sorobina_bindir games)
    endif()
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

  # The copyright file in the machine-readable Debian format, with the terms of LICENSE.
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
  string(FIND "${license}" "Permission is hereby granted" terms_start)
  string(SUBSTRING "${license}" ${terms_start} -1 terms)
  string(STRIP "${terms}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  set(SOROBINA_LICENSE_TERMS " ${terms}")
  sorobina_debian_source("${SOROBINA_QTBASE_JA}" SOROBINA_TRANSLATIONS)
  configure_file("${sorobina_packaging}/copyright.in" "${CMAKE_CURRENT_BINARY_DIR}/copyright" @ONLY)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorobina)

  # The manual page and the changelog, compressed as Debian wants them: at most, and without
  # the name and time of the uncompressed file, so that every build gives the same bytes.
  find_program(SOROBINA_GZIP gzip REQUIRED)
  set(sorobina_compressed)
  foreach(doc sorobina.6 changelog)
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/docs/${doc}")
    add_custom_command(OUTPUT "${copy}.gz"
      COMMAND ${CMAKE_COMMAND} -E copy "${sorobina_packaging}/${doc}" "${copy}"
      COMMAND "${SOROBINA_GZIP}" -9nf "${copy}"
      DEPENDS "${sorobina_packaging}/${doc}" VERBATIM)
    list(APPEND sorobina_compressed "${copy}.gz")
  endforeach()
  add_custom_target(sorobina_docs ALL DEPENDS ${sorobina_compressed})
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/docs/sorobina.6.gz"
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/docs/changelog.gz"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorobina)

  install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/icons/hicolor"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/sorobina.svg"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/packaging.cmake")
