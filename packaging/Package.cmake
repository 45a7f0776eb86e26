# The Debian package: the four programs in /usr/bin, the plug-in and the
# database engine in a private folder the programs find through their run
# path, man pages made from each program's --help, the desktop entry, the
# documentation and the example units of a daily report.

install(TARGETS kerva-host est03-report est03-sql est03-demo-db RUNTIME DESTINATION bin)
install(TARGETS est03 est03db LIBRARY DESTINATION ${EST03_PRIVATE_LIBDIR} NAMELINK_SKIP)
set_target_properties(kerva-host est03-report est03-sql est03-demo-db PROPERTIES
  INSTALL_RPATH "\$ORIGIN/../${EST03_PRIVATE_LIBDIR}")
set_target_properties(est03 est03db PROPERTIES INSTALL_RPATH "\$ORIGIN")

# Man pages from --help and --version, so the page says what the program does.
find_program(HELP2MAN help2man REQUIRED)
set(EST03_MAN_NAMES
  "kerva-host=the KERVA host stand-in that shows the EST03 stock report screen"
  "est03-report=the EST03 physical stock report as a PDF, workbook or CSV file, by e-mail if asked"
  "est03-sql=runs SQL on an EST03 database through its engine"
  "est03-demo-db=makes a demonstration plant database for EST03")
set(pages)
foreach(entry ${EST03_MAN_NAMES})
  string(REGEX REPLACE "=.*" "" program "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" what "${entry}")
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --no-discard-stderr --locale=C.UTF-8 --section=1 --name=${what} --output=${page}
            $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program}
    VERBATIM)
  list(APPEND pages ${page}.gz)
endforeach()
add_custom_target(est03-manpages ALL DEPENDS ${pages})
install(FILES ${pages} DESTINATION share/man/man1)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/kerva-host.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kerva-host.svg DESTINATION share/icons/hicolor/scalable/apps)

set(EST03_DOC share/doc/est03)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${EST03_DOC})
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(est03-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${EST03_DOC})
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/examples/ DESTINATION ${EST03_DOC}/examples)
# Templates: nothing runs until an instance's timer is enabled for a report's file.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/systemd/est03-report@.service ${CMAKE_CURRENT_LIST_DIR}/systemd/est03-report@.timer
        DESTINATION lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME est03)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "EST03 developers <est03@kerva.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physical stock report of finished product for meat-processing plants")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "EST03 shows the stock of labelled boxes in warehouses and cold chambers,
in sixteen groupings, synthetic or analytic, with preview, print and
export. The package holds the plug-in and its database engine, the host
program that shows its screen, est03-report to write the report as a PDF,
workbook or CSV file (and mail it) without a screen, est03-sql and a
demonstration plant maker, with example units of a daily report.")
# Dependencies from the binaries themselves, the private libraries included.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries load at run time: the toolkit's platform plug-ins (the
# report command draws offscreen), the translations of its own dialogs (the
# host loads the session's language) and the font the PDFs embed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2")
# The mail composer B_Envia opens.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
