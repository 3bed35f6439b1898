# Shared part of the mingw-w64 toolchain files: Debian's cross compilers for
# the target named by mingw_target (i686-w64-mingw32, x86_64-w64-mingw32).
#
# The -posix compilers: the default -win32 thread model of GCC 12 has no
# std::mutex or std::thread, which GoogleTest needs. Everything is linked
# statically, so the executables import nothing but Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)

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
