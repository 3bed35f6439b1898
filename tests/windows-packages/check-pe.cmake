# Checks a cross-built Windows executable with the binary tools, never by
# reading the file itself: llvm-readobj for the headers and the import list,
# windres (which turns a PE's resources back into a resource script) for the
# icon group, the manifest and the version resource.
#
#   cmake -D EXE=<file.exe> -D READOBJ=<llvm-readobj> -D WINDRES=<windres>
#         -D MACHINE=<i386|x86-64> [-D GUI=ON] [-D VERSION=<x.y.z>]
#         [-D MAX_BYTES=<n>] -P check-pe.cmake
#
# Every executable: the machine and PE format, and imports from Windows'
# own DLLs only (statically linked: no libstdc++, libgcc or winpthread DLL).
# With GUI: the GUI subsystem, and vorla.rc's resources with VERSION. With
# MAX_BYTES: the file's size at most that.

cmake_minimum_required(VERSION 3.25)

# SEND_ERROR lets every check report before the script fails.
function(fail message)
  message(SEND_ERROR "${EXE}: ${message}")
endfunction()
# A function, not a macro: a macro would parse the escapes in needle again.
function(expect text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    fail("${what}: no \"${needle}\"")
  endif()
endfunction()

execute_process(COMMAND "${READOBJ}" --file-headers --coff-imports "${EXE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE headers ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${READOBJ} failed (${result}): ${errors}")
endif()

if(MAX_BYTES)
  file(SIZE "${EXE}" size)
  if(size GREATER MAX_BYTES)
    fail("${size} bytes, more than ${MAX_BYTES}")
  endif()
endif()

if(MACHINE STREQUAL "i386")
  expect("${headers}" "Format: COFF-i386\n" "32-bit x86 machine")
  expect("${headers}" "Magic: 0x10B\n" "PE32 optional header")
else()
  expect("${headers}" "Format: COFF-x86-64\n" "64-bit x86 machine")
  expect("${headers}" "Magic: 0x20B\n" "PE32+ optional header")
endif()

# Windows' own DLLs, as the linker names them; anything else would have to
# be shipped beside the program.
set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll
  msvcrt.dll ole32.dll oleacc.dll oleaut32.dll shell32.dll shlwapi.dll
  uiautomationcore.dll user32.dll uxtheme.dll version.dll winmm.dll)
string(REGEX MATCHALL "\n  Name: [^\n]+" imports "${headers}")
if(NOT imports)
  fail("no imports listed")
endif()
foreach(line IN LISTS imports)
  string(REGEX REPLACE "\n  Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll_lower)
  if(NOT dll_lower IN_LIST system_dlls)
    fail("imports ${dll}, which is not a Windows system DLL")
  endif()
endforeach()

if(GUI)
  expect("${headers}" "Subsystem: IMAGE_SUBSYSTEM_WINDOWS_GUI (0x2)" "GUI subsystem")

  execute_process(COMMAND "${WINDRES}" -J coff -O rc -i "${EXE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE script ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WINDRES} failed (${result}): ${errors}")
  endif()
  # windres doubles the quotes inside its strings.
  string(REPLACE "\"\"" "\"" script "${script}")

  # Icon group 1 with six images: 16, 32, 48, 64, 128 and 256 (stored as 0)
  # pixels square, and the six images themselves.
  expect("${script}" "1 14 /* RT_GROUP_ICON */" "icon group 1")
  expect("${script}" "/* Has 6 elements.  */" "six images in the icon group")
  foreach(size "\\020" "\\040" "\\060" "\\100" "\\200" "\\000")
    expect("${script}" "\"${size}${size}\\000\\000\", 1, 32," "a 32-bit image of the icon")
  endforeach()
  string(REGEX MATCHALL "/\\* RT_ICON \\*/" icons "${script}")
  list(LENGTH icons icon_count)
  if(NOT icon_count EQUAL 6)
    fail("${icon_count} icon images, not 6")
  endif()

  # The application manifest, resource 1 of type 24.
  expect("${script}" "1 24 /* RT_MANIFEST */" "application manifest")
  expect("${script}" [[name="Microsoft.Windows.Common-Controls" version="6.0.0.0"]]
    "common controls 6 in the manifest")
  expect("${script}" [[<requestedExecutionLevel level="asInvoker" uiAccess="false"/>]]
    "asInvoker in the manifest")
  expect("${script}" [[<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>]]
    "DPI-aware per monitor (Windows 8.1) in the manifest")
  expect("${script}" [[<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>]]
    "DPI awareness per monitor (Windows 10) in the manifest")
  foreach(os
      e2011457-1546-43c5-a5fe-008deee3d3f0   # Vista
      35138b9a-5d96-4fbd-8e2d-a2440225f93a   # 7
      4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38   # 8
      1f676c76-80e1-4239-95bb-83d0f6d0da78   # 8.1
      8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)  # 10 and 11
    expect("${script}" "<supportedOS Id=\"{${os}}\"/>" "supported system in the manifest")
  endforeach()

  # The version resource.
  string(REPLACE "." ", " version_numbers "${VERSION}")
  expect("${script}" "1 VERSIONINFO" "version resource")
  expect("${script}" " FILEVERSION ${version_numbers}, 0\n" "file version")
  expect("${script}" " PRODUCTVERSION ${version_numbers}, 0\n" "product version")
  expect("${script}" "VALUE \"ProductVersion\", \"${VERSION}\"" "product version text")
  expect("${script}" [[VALUE "ProductName", "vorla"]] "product name")
  expect("${script}" [[VALUE "OriginalFilename", "vorla.exe"]] "original file name")
  expect("${script}" [[VALUE "LegalCopyright", "Copyright (c) 2026 the vorla authors"]] "copyright")
endif()
