# What sorobina.exe needs beside it on Windows, installed into its folder: the Qt DLLs it and
# its plugins load, the compiler's runtime DLLs, the windows platform and style plugins, and
# the licences of everything shipped, with licenses/README.txt naming each file's licence and
# source. Qt's own deployment tool is not there when cross-building, so the DLLs are found by
# reading the import tables. All of them are stripped of what a player never needs.

set(sorobina_plugins "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>=platforms")
if(TARGET Qt6::QWindowsVistaStylePlugin)
  list(APPEND sorobina_plugins "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>=styles")
endif()

# Folders of the compiler's runtime DLLs, as the compiler itself finds them.
set(sorobina_dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(sorobina_runtime_dlls)
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  get_filename_component(dll_path "${dll_path}" REALPATH)
  list(APPEND sorobina_runtime_dlls "${dll_path}")
  get_filename_component(dll_dir "${dll_path}" DIRECTORY)
  list(APPEND sorobina_dll_dirs "${dll_dir}")
endforeach()

install(CODE "
  set(sorobina_exe [[$<TARGET_FILE:sorobina>]])
  set(sorobina_plugins [[${sorobina_plugins}]])
  set(sorobina_dll_dirs [[${sorobina_dll_dirs}]])
  set(sorobina_objdump [[${CMAKE_OBJDUMP}]])
  set(sorobina_strip [[${CMAKE_STRIP}]])")
install(CODE [[
  # The DLLs named in the import tables, and theirs in turn, that are found in these folders;
  # Windows' own DLLs are not. Windows matches DLL names without regard to case.
  set(sorobina_available)
  foreach(dir IN LISTS sorobina_dll_dirs)
    file(GLOB dlls "${dir}/*.dll")
    list(APPEND sorobina_available ${dlls})
  endforeach()
  set(sorobina_todo "${sorobina_exe}")
  set(sorobina_shipped)
  foreach(plugin IN LISTS sorobina_plugins)
    string(REGEX REPLACE "=[^=]*$" "" file "${plugin}")
    list(APPEND sorobina_todo "${file}")
    list(APPEND sorobina_shipped "${plugin}")
  endforeach()
  set(sorobina_seen)
  while(sorobina_todo)
    list(POP_FRONT sorobina_todo file)
    execute_process(COMMAND "${sorobina_objdump}" -p "${file}" OUTPUT_VARIABLE imports
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^
]+" names "${imports}")
    foreach(name IN LISTS names)
      string(REPLACE "DLL Name: " "" name "${name}")
      string(TOLOWER "${name}" name)
      list(FIND sorobina_seen "${name}" seen)
      if(NOT seen EQUAL -1)
        continue()
      endif()
      list(APPEND sorobina_seen "${name}")
      foreach(dll IN LISTS sorobina_available)
        get_filename_component(dll_name "${dll}" NAME)
        string(TOLOWER "${dll_name}" dll_name)
        if(dll_name STREQUAL name)
          list(APPEND sorobina_shipped "${dll}=.")
          list(APPEND sorobina_todo "${dll}")
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  # Symbols and debugging sections serve only a debugger: --strip-unneeded takes a quarter off
  # the Qt DLLs.
  foreach(entry IN LISTS sorobina_shipped)
    string(REGEX MATCH "^(.*)=([^=]*)$" entry "${entry}")
    set(destination "${CMAKE_INSTALL_PREFIX}/${CMAKE_MATCH_2}")
    file(INSTALL "${CMAKE_MATCH_1}" DESTINATION "${destination}")
    get_filename_component(name "${CMAKE_MATCH_1}" NAME)
    execute_process(COMMAND "${sorobina_strip}" --strip-unneeded "${destination}/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
]])

# The licences. Qt's build (scripts/windows-build.sh) keeps the licence texts of Qt and of the code in
# its src/3rdparty in licenses/ beside it; of those, only the projects built into the DLLs
# shipped here are shipped. packaging/windows/qt-notices holds the licences of the other code
# of other projects in those DLLs, from the qt_attribution.json files elsewhere in Qt's source,
# and that of libpsl, which lies deeper in its folder.
set(sorobina_qt_licenses "${QT6_INSTALL_PREFIX}/licenses")
foreach(project blake2 double-conversion easing freetype harfbuzz-ng icc libpng libpsl md4 md4c
                md5 pcre2 rfc6234 sha1 sha3 tinycbor zlib)
  install(DIRECTORY "${sorobina_qt_licenses}/3rdparty/${project}" DESTINATION licenses/Qt)
endforeach()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/packaging/windows/qt-notices/" DESTINATION licenses/Qt)
install(FILES "${sorobina_qt_licenses}/debian-copyright.txt" DESTINATION licenses/Qt)
install(FILES "${sorobina_qt_licenses}/LGPL-3.0-only.txt" DESTINATION licenses
        RENAME LGPL-3.0.txt)
install(FILES "${sorobina_qt_licenses}/GPL-3.0-only.txt" DESTINATION licenses
        RENAME GPL-3.0.txt)
install(FILES /usr/share/common-licenses/GPL-2 DESTINATION licenses RENAME GPL-2.0.txt)
install(FILES /usr/share/doc/qt6-translations-l10n/copyright DESTINATION licenses/qt6-translations
        RENAME copyright.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses/gcc
        RENAME copyright.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses/mingw-w64
        RENAME copyright.txt)

# Qt's build names the Debian source package that it was built from.
file(READ "${sorobina_qt_licenses}/README.txt" qt_readme)
if(NOT qt_readme MATCHES "source package ([a-z0-9.+-]+), version ([^ ,]+),")
  message(FATAL_ERROR "${sorobina_qt_licenses}/README.txt names no Debian source package")
endif()
set(SOROBINA_QT_SOURCE "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
set(SOROBINA_QT_SOURCE_ARG "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
set(SOROBINA_QT_SOURCE_PATH "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
set(SOROBINA_QT_VERSION "${Qt6_VERSION}")
sorobina_debian_source("${SOROBINA_QTBASE_JA}" SOROBINA_TRANSLATIONS)
list(GET sorobina_runtime_dlls 0 libstdcxx)
sorobina_debian_source("${libstdcxx}" SOROBINA_GCC)
# The runtime's version is that of the GCC sources it was built from, then its own.
string(REGEX REPLACE "\\+${SOROBINA_GCC_SOURCE_VERSION}(\\+b[0-9]+)?$" "" gcc_sources_version
       "${SOROBINA_GCC_PACKAGE_VERSION}")
string(REGEX REPLACE "-[^-]*$" "" SOROBINA_GCC_VERSION "${gcc_sources_version}")
string(REGEX MATCH "^[0-9]+" gcc_major "${SOROBINA_GCC_VERSION}")
set(SOROBINA_GCC_SOURCES_PACKAGE "gcc-${gcc_major}-source ${gcc_sources_version}")
list(GET sorobina_runtime_dlls 1 libwinpthread)
sorobina_debian_source("${libwinpthread}" SOROBINA_MINGW)
string(REGEX REPLACE "-[^-]*$" "" SOROBINA_MINGW_VERSION "${SOROBINA_MINGW_SOURCE_VERSION}")

# Sorobina's own source: its version and, where the package is made from a git checkout, the
# commit, known only when the package is made.
install(CODE "
  set(sorobina_template [[${PROJECT_SOURCE_DIR}/packaging/windows/licenses.txt.in]])
  set(sorobina_source [[${PROJECT_SOURCE_DIR}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(SOROBINA_COPYRIGHT [[${SOROBINA_COPYRIGHT}]])
  set(SOROBINA_HOMEPAGE [[${SOROBINA_HOMEPAGE}]])
  set(SOROBINA_CONTACT [[${CPACK_PACKAGE_CONTACT}]])
  set(SOROBINA_QT_VERSION [[${SOROBINA_QT_VERSION}]])
  set(SOROBINA_QT_SOURCE [[${SOROBINA_QT_SOURCE}]])
  set(SOROBINA_QT_SOURCE_ARG [[${SOROBINA_QT_SOURCE_ARG}]])
  set(SOROBINA_QT_SOURCE_PATH [[${SOROBINA_QT_SOURCE_PATH}]])
  set(SOROBINA_TRANSLATIONS_SOURCE [[${SOROBINA_TRANSLATIONS_SOURCE}]])
  set(SOROBINA_TRANSLATIONS_SOURCE_ARG [[${SOROBINA_TRANSLATIONS_SOURCE_ARG}]])
  set(SOROBINA_TRANSLATIONS_SOURCE_PATH [[${SOROBINA_TRANSLATIONS_SOURCE_PATH}]])
  set(SOROBINA_GCC_VERSION [[${SOROBINA_GCC_VERSION}]])
  set(SOROBINA_GCC_SOURCE [[${SOROBINA_GCC_SOURCE}]])
  set(SOROBINA_GCC_SOURCE_ARG [[${SOROBINA_GCC_SOURCE_ARG}]])
  set(SOROBINA_GCC_SOURCE_PATH [[${SOROBINA_GCC_SOURCE_PATH}]])
  set(SOROBINA_GCC_SOURCES_PACKAGE [[${SOROBINA_GCC_SOURCES_PACKAGE}]])
  set(SOROBINA_MINGW_VERSION [[${SOROBINA_MINGW_VERSION}]])
  set(SOROBINA_MINGW_SOURCE [[${SOROBINA_MINGW_SOURCE}]])
  set(SOROBINA_MINGW_SOURCE_ARG [[${SOROBINA_MINGW_SOURCE_ARG}]])
  set(SOROBINA_MINGW_SOURCE_PATH [[${SOROBINA_MINGW_SOURCE_PATH}]])")
install(CODE [[
  set(SOROBINA_SOURCE_VERSION "Version ${PROJECT_VERSION}")
  find_program(sorobina_git git)
  if(sorobina_git)
    execute_process(COMMAND "${sorobina_git}" -C "${sorobina_source}" rev-parse HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
      execute_process(COMMAND "${sorobina_git}" -C "${sorobina_source}" status --porcelain
                      OUTPUT_VARIABLE changes)
      string(APPEND SOROBINA_SOURCE_VERSION ", commit ${commit}")
      if(changes)
        string(APPEND SOROBINA_SOURCE_VERSION " with changes not committed")
      endif()
    endif()
  endif()
  set(sorobina_notice "${CMAKE_INSTALL_PREFIX}/licenses/README.txt")
  message(STATUS "Installing: ${sorobina_notice}")
  configure_file("${sorobina_template}" "${sorobina_notice}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${sorobina_notice}")
]])

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
