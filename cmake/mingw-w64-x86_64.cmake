# Cross build for 64-bit Windows. It runs the Windows tests on machines whose
# kernel runs no 32-bit programs, where 32-bit Wine cannot start.
set(mingw_target x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
