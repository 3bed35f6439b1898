# Test programs of a Windows cross build run under Wine, through the script
# wine-test in the build folder (CMAKE_CROSSCOMPILING_EMULATOR). They share
# one Wine prefix in the build folder, which the fixture "wine" makes afresh
# once per test run and shuts down at its end: see vorla_wine_fixture().
# A Linux build includes this too when its end-to-end tests drive a 64-bit
# vorla.exe: its prefix then shows windows on the tests' X servers.
#
# Debian's Wine starts a 32-bit program with its wine32 loader and a 64-bit
# one with wine64. The 32-bit loader is itself a 32-bit Linux program, which
# a kernel without ia32 emulation cannot run; VORLA_WINE_RUNS says whether
# this build's programs can run here.
vorla_find_program(WINESERVER NAMES wineserver PACKAGE wine)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  find_program(VORLA_WINE_LOADER wine PATHS /usr/lib/wine NO_DEFAULT_PATH)  # wine32:i386
else()
  find_program(VORLA_WINE_LOADER wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)  # wine64
endif()
set(VORLA_WINE_RUNS OFF)
if(VORLA_WINE_LOADER)
  execute_process(COMMAND "${VORLA_WINE_LOADER}" --version
    RESULT_VARIABLE wine_result OUTPUT_QUIET ERROR_QUIET)
  if(wine_result EQUAL 0)
    set(VORLA_WINE_RUNS ON)
  endif()
endif()
if(NOT VORLA_WINE_RUNS)
  message(STATUS "Wine cannot run ${CMAKE_SIZEOF_VOID_P}-byte-pointer Windows programs here "
    "(loader: ${VORLA_WINE_LOADER}): the test programs are built, not run")
endif()

# vorla_wine_runner(<script> <prefix> <graphics driver: null or x11>)
#
# Writes the runner <script> (from wine-test.in) for the Wine prefix <prefix>.
function(vorla_wine_runner script prefix graphics)
  set(VORLA_WINE_PREFIX "${prefix}")
  set(VORLA_WINE_GRAPHICS "${graphics}")
  configure_file("${VORLA_WINE_TEST_TEMPLATE}" "${script}"
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endfunction()
set(VORLA_WINE_TEST_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/wine-test.in")

# The unit tests' windows need no display: Wine's null driver.
if(CMAKE_CROSSCOMPILING)
  set(wine_graphics null)
else()
  set(wine_graphics x11)
endif()
set(VORLA_WINE_TEST "${CMAKE_BINARY_DIR}/wine-test")
set(VORLA_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
vorla_wine_runner("${VORLA_WINE_TEST}" "${VORLA_WINE_PREFIX}" ${wine_graphics})
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VORLA_WINE_TEST}")
endif()

# vorla_wine_fixture()
#
# The tests wine.prefix (setup) and wine.end (cleanup) of the fixture "wine",
# which every test that runs a Windows program requires. Call once, in the
# folder the tests are added from.
function(vorla_wine_fixture)
  if(NOT VORLA_WINE_RUNS)
    return()
  endif()
  add_test(NAME wine.prefix COMMAND "${VORLA_WINE_TEST}" --make-prefix)
  add_test(NAME wine.end COMMAND "${VORLA_WINE_TEST}" --end)
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine LABELS wine)
  set_tests_properties(wine.end PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
endfunction()
