# What sorobina.exe needs beside it on Windows, installed into its folder: the Qt DLLs it and
# its plugins load, the compiler's runtime DLLs, the windows platform and style plugins, Qt's
# Japanese translation, and the licences of everything shipped. Qt's own deployment tool is
# not there when cross-building, so the DLLs are found by reading the import tables.

set(sorobina_plugins "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
install(FILES "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" DESTINATION platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
  list(APPEND sorobina_plugins "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
  install(FILES "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" DESTINATION styles)
endif()

# Folders of the compiler's runtime DLLs, as the compiler itself finds them.
set(sorobina_dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  get_filename_component(dll_dir "${dll_path}" DIRECTORY)
  list(APPEND sorobina_dll_dirs "${dll_dir}")
endforeach()

install(CODE "
  set(sorobina_exe [[$<TARGET_FILE:sorobina>]])
  set(sorobina_plugins [[${sorobina_plugins}]])
  set(sorobina_dll_dirs [[${sorobina_dll_dirs}]])
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND [[${CMAKE_OBJDUMP}]])")
install(CODE [[
  # Only what is found in these folders is shipped; Windows' own DLLs are not.
  file(GET_RUNTIME_DEPENDENCIES
       EXECUTABLES "${sorobina_exe}"
       MODULES ${sorobina_plugins}
       DIRECTORIES ${sorobina_dll_dirs}
       PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
       RESOLVED_DEPENDENCIES_VAR sorobina_dlls
       UNRESOLVED_DEPENDENCIES_VAR sorobina_system_dlls)
  foreach(dll IN LISTS sorobina_dlls)
    file(INSTALL "${dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
  endforeach()
]])

install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ja.qm"
        DESTINATION translations)

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
install(DIRECTORY "${QT6_INSTALL_PREFIX}/licenses/" DESTINATION licenses/Qt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses/gcc
        RENAME copyright.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses/mingw-w64
        RENAME copyright.txt)
