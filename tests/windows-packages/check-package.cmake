# Checks the Windows packages that cpack made: the installer (NSIS) and the
# portable zip. One step per run, in this order in a test run:
#
#   cmake -D STEP=<step> -D SETUP=<setup.exe> -D ZIP=<file.zip> -D VERSION=<x.y.z>
#         -D MACHINE=<i386|x86-64>
#         [-D READOBJ=<llvm-readobj> -D WINDRES=<windres> -D SEVENZIP=<7z>]
#         [-D RUNNER=<wine-test runner> -D PREFIX=<its prefix> -D LNKINFO=<lnkinfo>]
#         -P check-package.cmake
#
#   binary     the installer's headers, manifest and version resource, the
#              files it carries and the zip's, which must be the same: what
#              can be checked without running them
#   prefix     makes a fresh Wine prefix for the installer alone, and notes
#              which files and registry entries it starts with
#   install    runs the installer silently (/S)
#   installed  the installed files, the Start-menu shortcut and the Uninstall key
#   zip        the zip holds the installed files, byte for byte
#   uninstall  runs the Uninstall key's QuietUninstallString, then checks that
#              the prefix is as the installer found it
#   end        ends every process in the prefix
#
# Every step that runs Wine waits for its server to end, so that no Wine
# process outlives it and the registry files are written.

cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(SEND_ERROR "${message}")
endfunction()
function(expect text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    string(LENGTH "${text}" length)
    if(length LESS 4000)
      fail("${what}: no \"${needle}\" in:\n${text}")
    else()
      fail("${what}: no \"${needle}\"")
    endif()
  endif()
endfunction()

# The packages' files, as they lie in the install folder and in the zip.
set(package_files LICENSE README.txt vorla.exe)

# ---- Wine -------------------------------------------------------------------

# The runner (cmake/wine-test.in) sets Wine up for the prefix. The silent
# installer and uninstaller show no window: they get no display.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(state "${PREFIX}-state")

# wine(<output variable> <arguments>...): runs the arguments in the prefix
# and waits for every process there to end; fails on a nonzero exit.
function(wine out)
  execute_process(COMMAND "${RUNNER}" ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
  execute_process(COMMAND "${RUNNER}" --wait TIMEOUT 60 RESULT_VARIABLE waited)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "wine ${ARGN} failed (${result}): ${output}${errors}")
  endif()
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "the processes in ${PREFIX} did not end (${waited})")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Where the installer puts things, as Windows paths and as paths in the prefix.
if(MACHINE STREQUAL "i386")
  set(program_files "Program Files (x86)")
else()
  set(program_files "Program Files")
endif()
set(install_dir_win "C:\\${program_files}\\vorla")
set(install_dir "${PREFIX}/drive_c/${program_files}/vorla")
# Per machine: the shortcuts of all users.
set(start_menu_dir "${PREFIX}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/vorla")
set(uninstall_key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vorla")

# snapshot(<name>): the prefix's files, and its registry as lines
# "<hive> [key]" and "<hive> [key] value", sorted, into ${state}/<name>-files
# and <name>-registry. Wine keeps the registry in system.reg and user.reg
# and has written them once its server has ended.
function(snapshot name)
  execute_process(COMMAND find drive_c COMMAND env LC_ALL=C sort
    WORKING_DIRECTORY "${PREFIX}" OUTPUT_FILE "${state}/${name}-files" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND awk [[
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print FILENAME " " key; next }
      /^[@"]/ { print FILENAME " " key " " $0 }]] system.reg user.reg
    COMMAND env LC_ALL=C sort
    WORKING_DIRECTORY "${PREFIX}" OUTPUT_FILE "${state}/${name}-registry" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# new_lines(<output variable> <before file> <after file>): the lines of
# after that before does not have.
function(new_lines out before after)
  execute_process(COMMAND env LC_ALL=C comm -13 "${before}" "${after}"
    OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  string(REPLACE ";" "\\;" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# uninstall_values(<output variable>): the Uninstall key's values as read by
# reg, one "<name>    <type>    <data>" line each; empty when it is not there.
function(uninstall_values out)
  execute_process(COMMAND "${RUNNER}" reg query "${uninstall_key}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_QUIET TIMEOUT 60)
  execute_process(COMMAND "${RUNNER}" --wait TIMEOUT 60)
  if(NOT result EQUAL 0)
    set(output "")
  endif()
  string(REPLACE "\r" "" output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# ---- Steps ------------------------------------------------------------------

if(STEP STREQUAL "binary")
  # The installer: a GUI program for the build's machine.
  execute_process(COMMAND "${READOBJ}" --file-headers "${SETUP}"
    RESULT_VARIABLE result OUTPUT_VARIABLE headers ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READOBJ} failed (${result}): ${errors}")
  endif()
  if(MACHINE STREQUAL "i386")
    expect("${headers}" "Magic: 0x10B\n" "a PE32 installer")
  else()
    expect("${headers}" "Magic: 0x20B\n" "a PE32+ installer")
  endif()
  expect("${headers}" "Subsystem: IMAGE_SUBSYSTEM_WINDOWS_GUI (0x2)" "a GUI installer")

  # Its manifest asks for administrator rights, for the per-machine install.
  # llvm-readobj shows it as a hex dump: the text is sought in hex.
  execute_process(COMMAND "${READOBJ}" --coff-resources "${SETUP}"
    RESULT_VARIABLE result OUTPUT_VARIABLE resources ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READOBJ} --coff-resources failed (${result}): ${errors}")
  endif()
  string(FIND "${resources}" "Type: MANIFEST (ID 24)" at)
  if(at EQUAL -1)
    fail("the installer has no manifest")
  else()
    string(SUBSTRING "${resources}" ${at} -1 manifest)
    string(FIND "${manifest}" "Data (\n" at)
    string(SUBSTRING "${manifest}" ${at} -1 manifest)
    string(REGEX MATCH "\n +\\)" end "${manifest}")
    string(FIND "${manifest}" "${end}" at)
    string(SUBSTRING "${manifest}" 0 ${at} manifest)
    string(REGEX MATCHALL "[0-9A-F]+: [0-9A-F ]+\\|" rows "${manifest}")
    string(REGEX REPLACE "[0-9A-F]+: |[ |;]" "" manifest_hex "${rows}")
    foreach(needle
        [[<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>]]
        [[<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>]])
      string(HEX "${needle}" needle_hex)
      string(TOUPPER "${needle_hex}" needle_hex)
      string(FIND "${manifest_hex}" "${needle_hex}" at)
      if(at EQUAL -1)
        fail("the installer's manifest does not say ${needle}")
      endif()
    endforeach()
  endif()

  # Its icon and its version resource, which names vorla and the version.
  execute_process(COMMAND "${WINDRES}" -J coff -O rc -i "${SETUP}"
    RESULT_VARIABLE result OUTPUT_VARIABLE script ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WINDRES} failed (${result}): ${errors}")
  endif()
  string(REPLACE "\"\"" "\"" script "${script}")
  # vorla.ico's six sizes, not NSIS's own icon.
  expect("${script}" "14 /* RT_GROUP_ICON */\nBEGIN\n   0, 1, 6,\t /* Has 6 elements.  */"
    "the installer's icon, vorla.ico")
  string(REPLACE "." ", " version_numbers "${VERSION}")
  expect("${script}" " FILEVERSION ${version_numbers}, 0\n" "installer file version")
  expect("${script}" " PRODUCTVERSION ${version_numbers}, 0\n" "installer product version")
  expect("${script}" "VALUE \"ProductVersion\", \"${VERSION}\"" "installer product version text")
  expect("${script}" [[VALUE "ProductName", "vorla"]] "installer product name")
  get_filename_component(setup_name "${SETUP}" NAME)
  expect("${script}" "VALUE \"OriginalFilename\", \"${setup_name}\"" "installer file name")

  # The zip: one folder named as the zip, with exactly the program's files.
  get_filename_component(zip_stem "${ZIP}" NAME_WLE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${ZIP}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot list ${ZIP} (${result}): ${errors}")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" entries "${listing}")
  list(REMOVE_ITEM entries "${zip_stem}/")
  list(SORT entries)
  set(expected)
  foreach(file IN LISTS package_files)
    list(APPEND expected "${zip_stem}/${file}")
  endforeach()
  if(NOT entries STREQUAL expected)
    fail("${ZIP} holds ${entries}, not ${expected}")
  endif()

  # The installer carries the same files and its uninstaller, beside its own
  # plug-ins; 7-Zip reads an NSIS installer as an archive.
  get_filename_component(work "${SETUP}" DIRECTORY)
  set(work "${work}/check")
  file(REMOVE_RECURSE "${work}")
  execute_process(COMMAND "${SEVENZIP}" l -slt "${SETUP}"
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SEVENZIP} cannot list ${SETUP} (${result}): ${errors}")
  endif()
  string(REGEX MATCHALL "\nPath = [^\n]+" entries "${listing}")
  list(TRANSFORM entries REPLACE "^\nPath = " "")
  list(REMOVE_ITEM entries "${SETUP}")
  list(FILTER entries EXCLUDE REGEX "^\\$PLUGINSDIR/")
  list(SORT entries)
  set(expected ${package_files} Uninstall.exe)
  list(SORT expected)
  if(NOT entries STREQUAL expected)
    fail("${SETUP} installs \"${entries}\", not \"${expected}\"")
  endif()
  execute_process(COMMAND "${SEVENZIP}" x -y "-o${work}/setup" "${SETUP}" ${package_files}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SEVENZIP} cannot unpack ${SETUP} (${result}): ${errors}")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${work}/zip")
  foreach(file IN LISTS package_files)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
      "${work}/setup/${file}" "${work}/zip/${zip_stem}/${file}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      fail("${file} in ${SETUP} is not the one in ${ZIP}")
    endif()
  endforeach()

elseif(STEP STREQUAL "prefix")
  file(REMOVE_RECURSE "${state}")
  file(MAKE_DIRECTORY "${state}")
  wine(ignored --make-prefix)
  snapshot(before)

elseif(STEP STREQUAL "install")
  wine(ignored "${SETUP}" /S)

elseif(STEP STREQUAL "installed")
  # The program's folder holds the package's files and the uninstaller.
  file(GLOB installed RELATIVE "${install_dir}" "${install_dir}/*")
  list(SORT installed)
  set(expected ${package_files} Uninstall.exe)
  list(SORT expected)
  if(NOT installed STREQUAL expected)
    fail("${install_dir} holds \"${installed}\", not \"${expected}\"")
  endif()

  # The Start-menu shortcut "vorla" starts vorla.exe in its folder and shows
  # its icon; lnkinfo (liblnk-utils) reads the shortcut.
  set(link "${start_menu_dir}/vorla.lnk")
  if(NOT EXISTS "${link}")
    fail("no Start-menu shortcut ${link}")
  else()
    execute_process(COMMAND "${LNKINFO}" "${link}"
      RESULT_VARIABLE result OUTPUT_VARIABLE info ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      fail("lnkinfo ${link} failed (${result}): ${errors}")
    endif()
    expect("${info}" "\tLocal path\t\t\t: ${install_dir_win}\\vorla.exe\n" "shortcut target")
    expect("${info}" "\tWorking directory\t\t: ${install_dir_win}\n" "shortcut working directory")
    expect("${info}" "\tIcon location\t\t\t: ${install_dir_win}\\vorla.exe\n" "shortcut icon")
  endif()

  # The Uninstall key, as Apps & features reads it.
  file(GLOB installed_files "${install_dir}/*")
  set(bytes 0)
  foreach(file IN LISTS installed_files)
    file(SIZE "${file}" size)
    math(EXPR bytes "${bytes} + ${size}")
  endforeach()
  math(EXPR kib "${bytes} / 1024")
  math(EXPR kib_hex "${kib}" OUTPUT_FORMAT HEXADECIMAL)
  uninstall_values(values)
  foreach(value
      "DisplayName    REG_SZ    vorla"
      "DisplayVersion    REG_SZ    ${VERSION}"
      "Publisher    REG_SZ    the vorla authors"
      "DisplayIcon    REG_SZ    ${install_dir_win}\\vorla.exe"
      "UninstallString    REG_SZ    \"${install_dir_win}\\Uninstall.exe\""
      "QuietUninstallString    REG_SZ    \"${install_dir_win}\\Uninstall.exe\" /S"
      "EstimatedSize    REG_DWORD    ${kib_hex}")
    string(FIND "${values}" "\n    ${value}\n" at)
    if(at EQUAL -1)
      fail("${uninstall_key} has no value \"${value}\"; reg query shows:${values}")
    endif()
  endforeach()

elseif(STEP STREQUAL "zip")
  # The portable program is the installed one, byte for byte.
  get_filename_component(zip_stem "${ZIP}" NAME_WLE)
  file(REMOVE_RECURSE "${state}/zip")
  file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${state}/zip")
  foreach(file IN LISTS package_files)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
      "${state}/zip/${zip_stem}/${file}" "${install_dir}/${file}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      fail("${file} in ${ZIP} is not the installed ${install_dir}/${file}")
    endif()
  endforeach()

elseif(STEP STREQUAL "uninstall")
  # As Apps & features does, or a deployment tool: run the quiet command.
  uninstall_values(values)
  if(NOT values MATCHES "\n    QuietUninstallString    REG_SZ    \"([^\"\n]+)\" ([^\n]*)\n")
    message(FATAL_ERROR "${uninstall_key} has no QuietUninstallString \"<program>\" <arguments>:\n${values}")
  endif()
  set(uninstaller "${CMAKE_MATCH_1}")
  separate_arguments(arguments WINDOWS_COMMAND "${CMAKE_MATCH_2}")
  wine(ignored "${uninstaller}" ${arguments})

  if(EXISTS "${install_dir}")
    file(GLOB left RELATIVE "${install_dir}" "${install_dir}/*")
    fail("${install_dir} is still there, with \"${left}\"")
  endif()
  if(EXISTS "${start_menu_dir}")
    fail("the Start-menu folder ${start_menu_dir} is still there")
  endif()
  uninstall_values(values)
  if(values)
    fail("${uninstall_key} is still there:\n${values}")
  endif()

  # Nothing else either: no file and no registry entry that the fresh prefix
  # did not have. Only the uninstaller's copy in the temporary folder, from
  # which it deletes itself, stays: Windows deletes it at the next restart.
  snapshot(after)
  new_lines(files "${state}/before-files" "${state}/after-files")
  list(FILTER files EXCLUDE REGEX "^drive_c/users/[^/]+/Temp/~nsu[^/]*\\.tmp(/Un[^/]*\\.exe)?$")
  if(files)
    list(JOIN files "\n  " files)
    fail("the uninstall left files behind:\n  ${files}")
  endif()
  # Keys anywhere, values under Software: Wine's device set-up rewrites
  # values under System each time it starts.
  new_lines(entries "${state}/before-registry" "${state}/after-registry")
  list(FILTER entries EXCLUDE REGEX "^[a-z]+\\.reg \\[System\\\\\\\\.*\\] .")
  if(entries)
    list(JOIN entries "\n  " entries)
    fail("the uninstall left registry entries behind:\n  ${entries}")
  endif()

elseif(STEP STREQUAL "end")
  execute_process(COMMAND "${RUNNER}" --end)

else()
  message(FATAL_ERROR "unknown STEP \"${STEP}\"")
endif()
