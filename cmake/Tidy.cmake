# The target tidy: clang-tidy over this build's own sources, read from its
# compile database, so that the sources are not compiled a second time for
# it (CMAKE_CXX_CLANG_TIDY would). Any finding fails it. Build first: the
# sources include what the build generates (uic's headers, the resources).
#
# A Windows cross build checks only what compiles differently for Windows:
# the sources under a win32 folder and those that test _WIN32 or include
# <windows.h>. The rest is the same code the Linux build checks.
#
# An Emscripten build checks only the web backend and the page's entry,
# read with the flags em++ gives clang (its target and sysroot). The rest is
# the same code the Linux build checks.

vorla_find_program(VORLA_CLANG_TIDY NAMES clang-tidy clang-tidy-14 PACKAGE clang-tidy)

set(tidy_arguments "--warnings-as-errors=*")
if(EMSCRIPTEN)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" --cflags OUTPUT_VARIABLE em_flags
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(em_flags UNIX_COMMAND "${em_flags}")
  # Its back end's options (-mllvm <option>) are no concern of clang-tidy's.
  set(skip_next FALSE)
  foreach(flag IN LISTS em_flags)
    if(skip_next)
      set(skip_next FALSE)
    elseif(flag STREQUAL "-mllvm")
      set(skip_next TRUE)
    elseif(NOT flag STREQUAL "-Xclang")
      list(APPEND tidy_arguments "--extra-arg=${flag}")
    endif()
  endforeach()
  # Read for this target, the automaton's and the window's extern
  # declarations in their headers count as dynamically initialised statics,
  # which none of them is (for the Linux target they do not).
  list(APPEND tidy_arguments "--checks=-bugprone-dynamic-static-initializers")
  set(tidy_only --platform web)
elseif(CMAKE_CROSSCOMPILING)
  # clang-tidy reads a cross compiler's commands as clang: name the target,
  # and the C++ library headers, which clang does not find in Debian's
  # mingw-w64 layout (lib/gcc/<target>/12-posix).
  get_filename_component(compiler "${CMAKE_CXX_COMPILER}" NAME)
  string(REGEX REPLACE "-g\\+\\+.*$" "" target "${compiler}")
  list(APPEND tidy_arguments "--extra-arg=--target=${target}")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/c\\+\\+")
      list(APPEND tidy_arguments "--extra-arg=-isystem${dir}")
    endif()
  endforeach()
  set(tidy_only --platform win32)
else()
  set(tidy_only)
endif()

add_custom_target(tidy
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/tidy" ${tidy_only} "${CMAKE_BINARY_DIR}"
          "${VORLA_CLANG_TIDY}" ${tidy_arguments}
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  COMMENT "clang-tidy on the sources of ${CMAKE_BINARY_DIR}"
  USES_TERMINAL VERBATIM)
