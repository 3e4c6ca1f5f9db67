# Desktop integration: the desktop entry, the AppStream metainfo and the scalable icon, each named after
# the application id (BuildSettings.cmake), generated into ${CMAKE_BINARY_DIR}/desktop from the
# templates in resources/desktop and installed where desktops and software centres look for them.

set(CINECUE_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
set(CINECUE_DESKTOP_FILE ${CINECUE_DESKTOP_DIR}/${CINECUE_APPLICATION_ID}.desktop)
set(CINECUE_METAINFO_FILE ${CINECUE_DESKTOP_DIR}/${CINECUE_APPLICATION_ID}.metainfo.xml)
set(CINECUE_ICON_FILE ${CINECUE_DESKTOP_DIR}/${CINECUE_APPLICATION_ID}.svg)

# The home page without a trailing slash, with the characters XML needs escaped, for the metainfo's
# addresses (<home>/screenshots/main.png).
string(REGEX REPLACE "/+$" "" CINECUE_METAINFO_HOME_PAGE "${CINECUE_MAKER_HOME_PAGE}")
string(REPLACE "&" "&amp;" CINECUE_METAINFO_HOME_PAGE "${CINECUE_METAINFO_HOME_PAGE}")
string(REPLACE "<" "&lt;" CINECUE_METAINFO_HOME_PAGE "${CINECUE_METAINFO_HOME_PAGE}")

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/cinecue.desktop.in ${CINECUE_DESKTOP_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/cinecue.metainfo.xml.in ${CINECUE_METAINFO_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/cinecue.svg ${CINECUE_ICON_FILE} COPYONLY)

install(FILES ${CINECUE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CINECUE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CINECUE_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
