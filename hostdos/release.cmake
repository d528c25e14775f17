# Installation and the Debian package: the six programs and the launcher in bin, the
# interpreter and FORMAT in libexec (their names are DOS's and must not shadow anything on
# the user's PATH), the answer file in share, the man page in section 1.
include(GNUInstallDirs)

if(HOSTDOS_PROGRAM_TARGETS)
  install(TARGETS ${HOSTDOS_PROGRAM_TARGETS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS hostdos_command hostdos_format RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/keltro)
install(PROGRAMS launch/keltro-run DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${HOSTDOS_ANSWERS} DESTINATION ${CMAKE_INSTALL_DATADIR}/keltro)
install(FILES man/keltro-run.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME keltro)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch floppy formatting front ends with a DOS-style floppy world on mtools")
set(CPACK_PACKAGE_CONTACT "keltro family maintainers <maintainers@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mtools, libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fdutils, ufiformat, tmux")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
