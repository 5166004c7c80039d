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
  set(sorobina_todo "${sorobina_exe}" ${sorobina_plugins})
  set(sorobina_seen)
  set(sorobina_dlls)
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
          list(APPEND sorobina_dlls "${dll}")
          list(APPEND sorobina_todo "${dll}")
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  foreach(dll IN LISTS sorobina_dlls)
    file(INSTALL "${dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
    get_filename_component(dll_name "${dll}" NAME)
    execute_process(COMMAND "${sorobina_strip}" --strip-debug "${CMAKE_INSTALL_PREFIX}/${dll_name}"
                    COMMAND_ERROR_IS_FATAL ANY)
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
