# What `cmake --install` puts beside the programs, and `cpack -G DEB`: a Debian package whose
# dependencies dpkg-shlibdeps reads off the programs (the Qt 6 libraries they link).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarn-workbench/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarn-workbench)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarn-workbench/docs FILES_MATCHING PATTERN "*.md")
endif()

set(CPACK_PACKAGE_NAME quarn-workbench)
set(CPACK_PACKAGE_VENDOR "Quarn")
set(CPACK_PACKAGE_CONTACT "Quarn workbench developers <quarn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Workbench for KLEM stepper-motor controllers: IL and ladder programming, upload, debugging")
set(CPACK_PACKAGE_DESCRIPTION
    "Writes the controller's user program as an instruction list or a ladder diagram, uploads it
over Modbus ASCII and reads it back, watches and debugs it on the controller, drives the motor.
Comes with quarn-cli (the same work on the command line) and klem-sim (a controller simulator).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
