# The Debian package: `cpack -G DEB` in the build folder makes
# hurmila_<version>_<arch>.deb from the same install() rules that `cmake --install`
# follows. This file adds what only a system install needs (manual page, AppStream
# metainfo, copyright, changelog) and CPack's settings.
if(NOT HURMILA_WITH_UI OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The program as Debian builds its own: relocations read-only and bound at start;
# in the optimised builds (which _FORTIFY_SOURCE needs) the stack protector and the
# C library's checked functions, in every library the program is made of.
target_link_options(hurmila PRIVATE LINKER:-z,relro LINKER:-z,now)
set(hurmila_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
target_compile_options(hurmila_config INTERFACE $<${hurmila_optimised}:-fstack-protector-strong>)
target_compile_definitions(hurmila_config INTERFACE $<${hurmila_optimised}:_FORTIFY_SOURCE=2>)

set(hurmila_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/hurmila)

# Debian keeps manual pages and changelogs gzipped, without a time stamp in the gzip
# header, so that the same sources give the same package.
find_program(HURMILA_GZIP gzip REQUIRED)
# The manual page in English and in Finnish (man/fi), the program's own language.
foreach(page hurmila.1 hurmila.fi.1)
    configure_file(${PROJECT_SOURCE_DIR}/data/${page}.in ${PROJECT_BINARY_DIR}/${page} @ONLY)
    add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/${page}.gz
        COMMAND ${HURMILA_GZIP} -9 -n -c ${page} > ${page}.gz
        DEPENDS ${PROJECT_BINARY_DIR}/${page}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        VERBATIM)
endforeach()
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${HURMILA_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/changelog > changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
add_custom_target(hurmila_system_docs ALL
    DEPENDS ${PROJECT_BINARY_DIR}/hurmila.1.gz ${PROJECT_BINARY_DIR}/hurmila.fi.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
# Building the program alone (scripts/run.sh) builds them too, so that an install after
# it finds everything it installs.
add_dependencies(hurmila hurmila_system_docs)

install(FILES ${PROJECT_BINARY_DIR}/hurmila.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/hurmila.fi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/fi/man1
    RENAME hurmila.1.gz)
install(FILES data/fi.mulotech.hurmila.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES data/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${hurmila_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hurmila)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders the install creates get 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Hurmila developers <hurmila@mulotech.fi>")
# Not "games": that section puts programs in /usr/games, and Hurmila installs as an
# ordinary desktop program.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "playful love percentages between pairs of names")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Hurmila is a small desktop program with a Finnish user interface. Type
names into two lists and a keyword: for every pair it counts the
keyword's letters in the two names, writes the counts side by side and
adds neighbouring digits until two digits remain. It ranks all pairs,
shows the ten best and the ten worst, and keeps the couples that score
99 in an archive.]=])
# The libraries come from the binary itself (dpkg-shlibdeps). Qt finds no window
# system without its platform plugins, which the Qt libraries only recommend.
# qt6-translations-l10n holds Qt's Finnish texts; xdg-utils opens tulokset.txt in
# the desktop's editor, which a long list needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
# qt6-wayland runs the window natively on Wayland; with Liberation as the only
# fonts, fontconfig gives the message boxes and the menu bar a monospaced face,
# which DejaVu Sans replaces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
