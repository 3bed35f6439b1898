# Compiles the Windows resource script with llvm-rc, which fails on any file
# it names that does not exist, and checks in llvm-rc's listing that the
# script holds the icon and the manifest under the IDs Windows looks for:
# icon group 1, and manifest 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) of type
# 24 (RT_MANIFEST); and the version resource with the project's version.
# INCLUDE is the folder of the generated vorla_version.h.
#
#   cmake -D LLVM_RC=<llvm-rc> -D RC=<vorla.rc> -D INCLUDE=<dir> -D VERSION=<x.y.z>
#         -D OUTPUT=<vorla.res> -P compile-rc.cmake

string(REPLACE "." " " version_numbers "${VERSION}")
set(expected_resources
  [[Icon (1): "icons/vorla.ico"]]
  [[User-defined (type: 24, name: 1): "vorla.manifest"]]
  "VersionInfo (1):"
  "Fixed: FILEVERSION: ${version_numbers} 0"
  "Fixed: PRODUCTVERSION: ${version_numbers} 0"
  "\"ProductVersion\" => \"${VERSION}\""
  [["ProductName" => "vorla"]]
  [["OriginalFilename" => "vorla.exe"]]
  [["LegalCopyright" => "Copyright (c) 2026 the vorla authors"]])

# "--" ends the options: llvm-rc takes a leading "/" as an option, so an
# absolute path such as /check/... would be read as /C (code page).
execute_process(COMMAND "${LLVM_RC}" /V /I "${INCLUDE}" /FO "${OUTPUT}" -- "${RC}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
message("${listing}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "llvm-rc failed (${result})")
endif()
foreach(resource IN LISTS expected_resources)
  string(FIND "${listing}" "${resource}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "no resource ${resource}")
  endif()
endforeach()
