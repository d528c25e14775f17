# Installation and the Debian package: the launcher in bin, with each edition's name beside it
# as a link to it (the name a user types starts that edition with its floppy world); the bare
# edition programs, the interpreter and FORMAT in libexec (the interpreter's and FORMAT's
# names are DOS's and must not shadow anything on the user's PATH), the answer file in share, the manual pages in section 1, compressed as
# Debian wants them, and the package's copyright and changelog in its doc folder.
include(GNUInstallDirs)

set(KELTRO_PACKAGE_MAINTAINER "keltro family maintainers <keltro@example.org>" CACHE STRING
    "The Maintainer of the Debian package: a name and an address")
set(KELTRO_PACKAGE_VERSION 1.0.0)

install(TARGETS keltro_run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${EDITIONS} hostdos_command hostdos_format RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/keltro)
set(HOSTDOS_NAMES_DIR ${CMAKE_CURRENT_BINARY_DIR}/names)
file(MAKE_DIRECTORY ${HOSTDOS_NAMES_DIR})
foreach(edition IN LISTS EDITIONS)
  file(CREATE_LINK keltro-run ${HOSTDOS_NAMES_DIR}/${edition} SYMBOLIC)
  install(FILES ${HOSTDOS_NAMES_DIR}/${edition} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(FILES ${HOSTDOS_ANSWERS} DESTINATION ${CMAKE_INSTALL_DATADIR}/keltro)

# gzip -n: no name or time stamp in the file, so the package is the same at every build.
find_program(GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
set(HOSTDOS_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
set(HOSTDOS_RELEASE_FILES "")
function(hostdos_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOSTDOS_MAN_DIR}
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(HOSTDOS_RELEASE_FILES ${HOSTDOS_RELEASE_FILES} ${output} PARENT_SCOPE)
endfunction()
hostdos_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/keltro-run.1 ${HOSTDOS_MAN_DIR}/keltro-run.1.gz)
hostdos_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/keltro.1 ${HOSTDOS_MAN_DIR}/keltro.1.gz)
hostdos_gzip(${CMAKE_CURRENT_SOURCE_DIR}/package/changelog ${HOSTDOS_MAN_DIR}/changelog.gz)
add_custom_target(hostdos_release_files ALL DEPENDS ${HOSTDOS_RELEASE_FILES})
# Everything the install and the package take, for ./run to build: cpack and cmake --install
# then work right after it.
add_custom_target(host_programs)
add_dependencies(host_programs ${EDITIONS} keltro_run hostdos_command hostdos_format hostdos_release_files)

install(FILES ${HOSTDOS_MAN_DIR}/keltro-run.1.gz ${HOSTDOS_MAN_DIR}/keltro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# One page tells of all six programs; the other five names lead to it.
foreach(edition IN LISTS EDITIONS)
  if(NOT edition STREQUAL "keltro")
    file(CREATE_LINK keltro.1.gz ${HOSTDOS_MAN_DIR}/${edition}.1.gz SYMBOLIC)
    install(FILES ${HOSTDOS_MAN_DIR}/${edition}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/copyright ${HOSTDOS_MAN_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/keltro)

set(CPACK_PACKAGE_NAME keltro)
set(CPACK_PACKAGE_VERSION ${KELTRO_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch floppy formatters with a DOS-style floppy world on mtools")
# CPack puts the summary first as the synopsis and indents each of these lines by one blank.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six text-mode programs (keltro, tolmera, varnisk, pyrdex, keltro-classic-a35
and keltro-classic-a525) that prepare floppy diskettes in batches: the
operator picks a job from a boxed colour menu with one letter, types how many
diskettes, then only feeds diskettes. For each one the program runs FORMAT
through a command interpreter, judges the result and warns about a bad
diskette.
.
The launcher keltro-run gives each program its floppy world: diskette image
files or real floppy drives (legacy or USB) as mtools drives, a folder as the
C: drive, and a FORMAT that formats with mtools and keeps a log of every run.")
set(CPACK_PACKAGE_CONTACT "${KELTRO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELTRO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mtools")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fdutils, ufiformat")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
