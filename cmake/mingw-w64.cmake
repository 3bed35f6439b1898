# Shared part of the mingw-w64 toolchain files: Debian's cross compilers for
# the target named by mingw_target (i686-w64-mingw32, x86_64-w64-mingw32).
#
# The -posix compilers: the default -win32 thread model of GCC 12 has no
# std::mutex or std::thread, which GoogleTest needs. Everything is linked
# statically, so the executables import nothing but Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

# A missing cross compiler is named with its Debian package,
# g++-mingw-w64-<arch>-posix (<arch> i686 or x86-64), which brings the C
# compiler too.
string(REGEX REPLACE "-.*" "" mingw_arch ${mingw_target})
string(REPLACE "_" "-" mingw_arch ${mingw_arch})
find_program(mingw_cxx ${mingw_target}-g++-posix NO_CACHE)
if(NOT mingw_cxx)
  message(FATAL_ERROR "The cross compiler ${mingw_target}-g++-posix not found. It comes with "
    "the Debian package g++-mingw-w64-${mingw_arch}-posix: install that, or run "
    "scripts/setup.sh, which installs every package this build needs.")
endif()

set(CMAKE_C_COMPILER ${mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# windows.h without the min and max macros, and its W functions by default.
set(CMAKE_C_FLAGS_INIT "-DNOMINMAX -DUNICODE -D_UNICODE")
set(CMAKE_CXX_FLAGS_INIT "-DNOMINMAX -DUNICODE -D_UNICODE")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
