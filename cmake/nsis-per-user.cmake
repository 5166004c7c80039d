# CPack's NSIS template installs for all users when the user is an administrator (shortcuts,
# registry and folder of all users) and into the Documents folder otherwise. The game keeps
# its records in its own folder, so it is always installed for the current user alone, into
# CPACK_NSIS_INSTALL_ROOT; this writes CPack's template with those choices into the build tree.
set(sorobina_nsis_template "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in")
file(READ "${sorobina_nsis_template}" sorobina_nsis)

function(sorobina_nsis_replace from to)
  string(FIND "${sorobina_nsis}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${sorobina_nsis_template} has no '${from}'")
  endif()
  string(REPLACE "${from}" "${to}" sorobina_nsis "${sorobina_nsis}")
  set(sorobina_nsis "${sorobina_nsis}" PARENT_SCOPE)
endfunction()

sorobina_nsis_replace("RequestExecutionLevel admin" "RequestExecutionLevel user")
sorobina_nsis_replace("SetShellVarContext all" "SetShellVarContext current")
sorobina_nsis_replace("StrCpy $SV_ALLUSERS \"AllUsers\"" "StrCpy $SV_ALLUSERS \"JustMe\"")
sorobina_nsis_replace("StrCpy $INSTDIR \"$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\""
                      "StrCpy $INSTDIR \"@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"")
sorobina_nsis_replace("ReadRegStr $0 HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                      "ReadRegStr $0 HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")

set(sorobina_nsis_dir "${CMAKE_BINARY_DIR}/cpack-nsis")
file(WRITE "${sorobina_nsis_dir}/NSIS.template.in" "${sorobina_nsis}")
list(PREPEND CPACK_MODULE_PATH "${sorobina_nsis_dir}")
