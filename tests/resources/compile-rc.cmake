# Compiles the Windows resource script with llvm-rc, which fails on any file
# it names that does not exist, and checks in llvm-rc's listing that the
# script holds the icon and the manifest under the IDs Windows looks for:
# icon group 1, and manifest 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) of type
# 24 (RT_MANIFEST).
#
#   cmake -D LLVM_RC=<llvm-rc> -D RC=<vorla.rc> -D OUTPUT=<vorla.res> -P compile-rc.cmake

set(expected_resources
  [[Icon (1): "icons/vorla.ico"]]
  [[User-defined (type: 24, name: 1): "vorla.manifest"]])

# "--" ends the options: llvm-rc takes a leading "/" as an option, so an
# absolute path such as /check/... would be read as /C (code page).
execute_process(COMMAND "${LLVM_RC}" /V /FO "${OUTPUT}" -- "${RC}"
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
