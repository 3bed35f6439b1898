# The Windows packages: `cpack` in the build folder writes
#   vorla-<version>-win32-setup.exe  an installer (NSIS), per machine, with a
#                                    Start-menu shortcut and an uninstaller
#                                    registered in Apps & features;
#   vorla-<version>-win32.zip        the portable program.
# A 64-bit build writes the same with win64. Both hold vorla.exe, LICENSE and
# README.txt, side by side in the install folder.
set(CPACK_GENERATOR NSIS ZIP)
# The NSIS code below reaches cpack as written, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)

# Text for Windows users: CRLF line ends, which every Windows editor shows.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "^MIT License\n\n(Copyright \\(c\\) [^\n]+)\n")
  message(FATAL_ERROR "LICENSE does not start with the MIT title and a copyright line")
endif()
set(vorla_copyright "${CMAKE_MATCH_1}")
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" windows/LICENSE @ONLY NEWLINE_STYLE CRLF)
configure_file(windows/README.txt.in windows/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE"
  "${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt" DESTINATION .)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE")

# Program Files\vorla: the 32-bit program goes to Program Files (x86) on
# 64-bit Windows, as $PROGRAMFILES says there.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(vorla_nsis_target amd64-unicode)
else()
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
  set(vorla_nsis_target x86-unicode)
endif()
# One name, without the version, for the folder, the Start-menu folder, the
# installer's title and Apps & features, and the Uninstall key: an upgrade
# replaces the installed version instead of adding a second one.
set(CPACK_PACKAGE_INSTALL_DIRECTORY vorla)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY vorla)
set(CPACK_NSIS_PACKAGE_NAME vorla)
set(CPACK_NSIS_DISPLAY_NAME vorla)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# The Start-menu shortcut "vorla" to vorla.exe, with the program's icon and
# its summary as the tooltip. Written here rather than through
# CPACK_PACKAGE_EXECUTABLES, which would point it at "vorla\.\vorla.exe".
set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\vorla.lnk" "$INSTDIR\vorla.exe" "" "$INSTDIR\vorla.exe" 0 "" "" "@CPACK_PACKAGE_DESCRIPTION_SUMMARY@"]])
string(CONFIGURE "${CPACK_NSIS_CREATE_ICONS_EXTRA}" CPACK_NSIS_CREATE_ICONS_EXTRA @ONLY)
set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete "$SMPROGRAMS\$MUI_TEMP\vorla.lnk"]])
# Apps & features shows the program's icon beside its name.
set(CPACK_NSIS_INSTALLED_ICON_NAME vorla.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/icons/vorla.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/icons/vorla.ico")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# The Uninstall key's values that CPack does not write: the command that
# uninstalls without asking, and the size in KiB that Apps & features shows.
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${uninstall_key}' 'QuietUninstallString' '\"$INSTDIR\\Uninstall.exe\" /S'
  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  WriteRegDWORD SHCTX '${uninstall_key}' 'EstimatedSize' $0
")

# CPack's uninstaller deletes Software\<vendor>\vorla, where the installer
# notes its folder, but leaves the vendor's key above it: vorla is its only
# entry, so it goes too.
set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX '${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX '${vendor_key}'
")

# What the generator has no variable for, given to makensis ahead of its
# script: the target (Unicode, and 64-bit for the 64-bit program), the
# installer's version resource, and the file-size function used above.
# CPack's template already makes the installer's manifest ask for
# administrator rights (RequestExecutionLevel admin) and installs for all
# users when it has them: the rights that a per-machine install into
# Program Files and HKLM needs.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(vorla_setup_name "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64-setup")
else()
  set(vorla_setup_name "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32-setup")
endif()
# cpack splits the makensis command line at blanks that no backslash escapes.
configure_file(windows/installer.nsh.in windows/installer.nsh @ONLY)
string(REPLACE " " "\\ " installer_nsh "!include \"${CMAKE_CURRENT_BINARY_DIR}/windows/installer.nsh\"")
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-X${installer_nsh}")

# The installer's name says what it is; the zip keeps CPack's name.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/windows/package-names.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT [[
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "@vorla_setup_name@")
endif()
]] @ONLY)
