# The Debian package: `cpack -G DEB` in the build folder writes
# vorla_<version>_<arch>.deb from the install rules, with the prefix /usr.
# The man page and the copyright file are installed by `cmake --install` too.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

# Named as Debian names packages; the architecture is fixed here so that
# the tests know the file name.
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE deb_architecture OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE dpkg_result ERROR_QUIET)
if(NOT dpkg_result EQUAL 0)
  set(deb_architecture "${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${deb_architecture}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the games section for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform plugin: without it, vorla needs X11 or XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set_property(GLOBAL PROPERTY VORLA_DEB_FILE_NAME
  "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${deb_architecture}.deb")

# The copyright file: LICENSE in Debian's machine-readable format, so that
# the text lives in one place. Continuation lines start with a space, and an
# empty line is written " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE does not start with the MIT title and a copyright line")
endif()
set(copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
configure_file(copyright.in copyright @ONLY)

# The changelog names the release of the project's version, dated as the
# metainfo's release entry for it.
set(metainfo "${PROJECT_SOURCE_DIR}/resources/${VORLA_APP_ID}.metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${metainfo}")
file(READ "${metainfo}" metainfo_text)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT metainfo_text MATCHES "<release version=\"${version_pattern}\" date=\"([0-9-]+)\"")
  message(FATAL_ERROR "${metainfo} has no release entry for version ${PROJECT_VERSION}")
endif()
execute_process(COMMAND date --utc --rfc-email --date "${CMAKE_MATCH_1}"
  OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(changelog.in changelog @ONLY)
configure_file(vorla.1 vorla.1 @ONLY)

# Debian wants both compressed with gzip -9n (no name, no time stamp).
foreach(file changelog vorla.1)
  execute_process(COMMAND gzip -9n
    INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/${file}"
    OUTPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/${file}.gz"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(FILES "${CMAKE_CURRENT_BINARY_DIR}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/vorla.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
