# `cmake --install` and `make package`: the app in bin/, the desktop files (cmake/Desktop.cmake) and a
# Debian package built by CPack.

install(TARGETS cinecue RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Our code is all in the binary, and Qt is found in the system's library folders: no run path
# (qt_standard_project_setup would set $ORIGIN/../lib).
set_target_properties(cinecue PROPERTIES INSTALL_RPATH "")
install(FILES ${PROJECT_SOURCE_DIR}/resources/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cinecue)

set(CINECUE_PACKAGE_MAINTAINER "Cinecue developers <packages@${CINECUE_WEB_DOMAIN}>" CACHE STRING
    "Maintainer field of the Debian package (name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cinecue)
set(CPACK_PACKAGE_VENDOR "Cinecue")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a film's subtitles on a second screen")
set(CPACK_PACKAGE_DESCRIPTION [[
Cinecue shows a film's subtitles on a second screen - a phone, a tablet or a
desktop window - while the film plays somewhere else. It searches the
OpenSubtitles database in the languages you read, downloads the SubRip file,
works out its character encoding, keeps it in a local library and opens a
calm, all-black full-screen player whose clock you start together with the
film.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # cinecue_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CINECUE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CINECUE_MAKER_HOME_PAGE}")
# The libraries the binary links come from dpkg-shlibdeps; what Qt loads at run time it cannot see:
# the QML modules (cmake/DebianDepends.cmake finds them when CPack runs), the SVG image and icon
# plugins (libqt6svg6; the window icon is an SVG), the tilt sensor plugins (libqt6sensors6, for the about
# screen's swaying hand) and the fonts (DejaVu for the screens, Nimbus Sans from fonts-urw-base35 for the
# player's subtitles, Noto and Noto CJK for titles and subtitles in the scripts DejaVu lacks: Arabic,
# Bengali, Devanagari, Gurmukhi, Thai, Chinese, Japanese, Korean). libqt6keychain1, the secret store
# of the subtitle service account, is linked (dpkg-shlibdeps finds it too) and named for clarity.
# qt6-translations-l10n: Qt's own texts, for its file dialog where the desktop has none of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_CINECUE_RUNTIME_DEPENDS libqt6svg6 libqt6sensors6 libqt6keychain1 libqt6multimedia6 fonts-dejavu-core fonts-urw-base35 fonts-noto-core
    fonts-noto-cjk qt6-translations-l10n)
get_target_property(CPACK_CINECUE_QMLIMPORTSCANNER Qt6::qmlimportscanner LOCATION)
set(CPACK_CINECUE_QML_SOURCE_DIR ${PROJECT_SOURCE_DIR}/src)
set(CPACK_CINECUE_QT_QML_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
set(CPACK_CINECUE_QML_MODULE_URI Cinecue)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianDepends.cmake)

include(CPack)
