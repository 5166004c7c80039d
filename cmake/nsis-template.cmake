# CPack's NSIS template, written with Sorobina's choices into the build tree:
# - It installs for all users when the user is an administrator (shortcuts, registry and folder
#   of all users) and into the Documents folder otherwise. The game keeps its records in its
#   own folder, so it is always installed for the current user alone, into
#   CPACK_NSIS_INSTALL_ROOT.
# - It speaks 64 languages, though its own pages and messages are in English only. The
#   installer speaks Japanese on a Japanese system and English elsewhere (the first language
#   is the one for any other system), and leaves out the English-only page of install options
#   (adding to PATH, a desktop icon), which it does not offer, and the English details of
#   every registry value.
# - Its uninstaller's page says, in either language, that the player's files stay, and where.
# - Its uninstaller leaves the vendor's key, empty, in the registry; the game itself keeps
#   nothing there.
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

string(REGEX MATCH "(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"[^\n]*\n)+" sorobina_languages
       "${sorobina_nsis}")
if(NOT sorobina_languages)
  message(FATAL_ERROR "${sorobina_nsis_template} inserts no languages")
endif()
sorobina_nsis_replace("${sorobina_languages}"
                      "  !insertmacro MUI_LANGUAGE \"English\"\n  !insertmacro MUI_LANGUAGE \"Japanese\"\n
  LangString SorobinaFilesStay \${LANG_ENGLISH} \"Sorobina will be removed. Your records, settings and history (Sorobina.dat, Sorobina.ini, Sorobina-history.csv) stay in $INSTDIR: delete that folder to remove them too.\"
  LangString SorobinaFilesStay \${LANG_JAPANESE} \"Sorobina をアンインストールします。記録・設定・履歴（Sorobina.dat、Sorobina.ini、Sorobina-history.csv）は $INSTDIR に残ります。それも消すには、このフォルダーを削除してください。\"
")
sorobina_nsis_replace("  Page custom InstallOptionsPage\n" "")
sorobina_nsis_replace("Function InstallOptionsPage
  !insertmacro MUI_HEADER_TEXT \"Install Options\" \"Choose options for installing @CPACK_NSIS_PACKAGE_NAME@\"
  !insertmacro MUI_INSTALLOPTIONS_DISPLAY \"NSIS.InstallOptions.ini\"

FunctionEnd
" "")
sorobina_nsis_replace("    DetailPrint \"Set install registry entry: '$1' to '$0'\"\n" "")
set(sorobina_product_key "DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"")
sorobina_nsis_replace("${sorobina_product_key}"
                      "${sorobina_product_key}\n  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"")

set(sorobina_nsis_dir "${CMAKE_BINARY_DIR}/cpack-nsis")
file(WRITE "${sorobina_nsis_dir}/NSIS.template.in" "${sorobina_nsis}")
list(PREPEND CPACK_MODULE_PATH "${sorobina_nsis_dir}")
