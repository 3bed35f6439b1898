# What a build needs from the system, each named with the Debian package
# that brings it, so that a missing one stops the configuration with the
# package to install rather than CMake's own message. scripts/setup.sh
# installs them all; "scripts/setup.sh run" what the program alone needs.

# vorla_missing(<what> <Debian package>)
#
# Stops the configuration: <what> is missing, and <Debian package> brings it.
function(vorla_missing what package)
  if(VORLA_TESTS OR VORLA_BENCHMARKS OR WIN32)
    set(setup "scripts/setup.sh")
  else()
    set(setup "scripts/setup.sh run")
  endif()
  message(FATAL_ERROR "${what} not found. It comes with the Debian package ${package}: "
    "install that, or run ${setup}, which installs every package this build needs.")
endfunction()

# vorla_find_program(<variable> NAMES <name>... PACKAGE <Debian package> [<find_program option>...])
#
# find_program(), and vorla_missing() when nothing is found.
function(vorla_find_program variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGE" "NAMES")
  find_program(${variable} NAMES ${arg_NAMES} ${arg_UNPARSED_ARGUMENTS})
  if(NOT ${variable})
    list(JOIN arg_NAMES " or " names)
    vorla_missing("The program ${names}" ${arg_PACKAGE})
  endif()
endfunction()

# vorla_find_package(<name> PACKAGE <Debian package> [<find_package argument>...])
#
# find_package(), and vorla_missing() when the package is not found. A macro,
# so that the package's variables reach the caller's scope as they would.
macro(vorla_find_package vorla_find_name)
  cmake_parse_arguments(vorla_find "" "PACKAGE" "" ${ARGN})
  find_package(${vorla_find_name} ${vorla_find_UNPARSED_ARGUMENTS})
  if(NOT ${vorla_find_name}_FOUND)
    vorla_missing("The CMake package ${vorla_find_name}" ${vorla_find_PACKAGE})
  endif()
endmacro()
