# Packages of the game, made by CPack from the install layout of install.cmake:
#   Linux:   cpack -G DEB  -> sorobina_<version>_<arch>.deb, installing under /usr
#   Windows: cpack -G ZIP  -> a folder to unpack anywhere the player may write
#            cpack -G NSIS -> an installer for the current user

set(CPACK_PACKAGE_NAME sorobina)
set(CPACK_PACKAGE_VENDOR "Sorobina developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mental arithmetic game: find two numbers from their sum and product")
# Lines of the description stay under 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Each question of Sorobina shows the sum and the product of two hidden whole
numbers, and the player types the two numbers. Three modes (Normal, Survival,
Contest), each with three levels, and a table of the twenty best results of
every mode and level. A history of every run shows the pairs the player is
slow at, and a practice run drills them. The game's texts are Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SOROBINA_HOMEPAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sorobina)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  # The NSIS script texts below are written as NSIS reads them.
  set(CPACK_VERBATIM_VARIABLES ON)
  set(CPACK_PACKAGE_FILE_NAME "Sorobina-${PROJECT_VERSION}-windows-x64")
  # Names the installer Sorobina-<version>-setup.exe.
  set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake")
  # The game writes its records next to sorobina.exe, and the Start menu entry starts it in
  # that folder; an install for the current user keeps the folder writable for its player.
  set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\Programs")
  # A 64-bit installer, for a 64-bit game; CPack's template asks for a 32-bit one. Then
  # Sorobina's own parts: version information, its name at the foot, a line on the
  # uninstaller's page, wide buttons.
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsh.in"
                 "${CMAKE_BINARY_DIR}/cpack-nsis/installer.nsh" @ONLY)
  set(CPACK_NSIS_DEFINES
      "Target amd64-unicode\n!include \"${CMAKE_BINARY_DIR}/cpack-nsis/installer.nsh\"")
  # The game's icon on the installer and its uninstaller.
  set(CPACK_NSIS_MUI_ICON "${SOROBINA_ICON}")
  set(CPACK_NSIS_MUI_UNIICON "${SOROBINA_ICON}")
  include("${CMAKE_CURRENT_LIST_DIR}/nsis-template.cmake")
  # The shortcut's working folder is the output folder when it is made: the install folder.
  set(CPACK_NSIS_CREATE_ICONS_EXTRA
      "SetOutPath \"$INSTDIR\"\n  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Sorobina.lnk\" \"$INSTDIR\\sorobina.exe\"")
  set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete \"$SMPROGRAMS\\$MUI_TEMP\\Sorobina.lnk\"")
  set(CPACK_NSIS_DISPLAY_NAME Sorobina)
  set(CPACK_NSIS_PACKAGE_NAME Sorobina)
  set(CPACK_NSIS_INSTALLED_ICON_NAME sorobina.exe)
  set(CPACK_NSIS_URL_INFO_ABOUT "${SOROBINA_HOMEPAGE}")
  # The licence page shows the game's licence, a line for each paragraph, which the page wraps
  # to its own width.
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "<paragraph>" license "${license}")
  string(REPLACE "\n" " " license "${license}")
  string(REPLACE "<paragraph>" "\r\n\r\n" license "${license}")
  set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_BINARY_DIR}/cpack-nsis/LICENSE.txt")
  file(WRITE "${CPACK_RESOURCE_FILE_LICENSE}" "${license}\r\n")
else()
  set(CPACK_GENERATOR DEB)
  # The launcher and the desktop entry are written with the final prefix, not the staging one.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps names the Qt and C++ runtime libraries with their versions.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The game loads libcanberra itself when it first beeps, so dpkg-shlibdeps does not see it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libcanberra0, fonts-ipafont-gothic, fonts-ipafont-mincho, xdg-utils")
  # libcanberra reaches the desktop's sound server only through its PulseAudio driver (which
  # PipeWire serves too), and plays the bell of the sound theme. Qt's Japanese texts come with
  # the package (install.cmake).
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, qt6-wayland")
endif()

include(CPack)
