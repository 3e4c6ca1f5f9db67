# The flag pictures of the language table, compiled into the app as :/flags/<name> (qrc:/flags/Germany.png).
# Country flags are drawn at build time from the SVG set of the Debian package iso-flags-svg (public
# domain, named by ISO 3166 country code); the pictures no flag set has are our own SVGs in
# resources/flags/. tools/flag-pictures rasterises both at one size, and each PNG is stored under
# exactly the name the language table (and every saved list entry) uses.

# Drawn at 3x the language list's 32 x 24 points, enough for the larger result and library rows at 2x.
set(CINECUE_FLAG_SIZE 96x72)

find_path(CINECUE_ISO_FLAGS_DIR de.svg
  PATHS /usr/share/iso-flags-svg/country-4x3
  NO_DEFAULT_PATH
  DOC "Folder of the 4:3 country flags of iso-flags-svg")
if(NOT CINECUE_ISO_FLAGS_DIR)
  message(FATAL_ERROR "The country flags of iso-flags-svg are missing: run scripts/install-deps")
endif()

# Picture name = country code of the flag set.
set(cinecue_country_flags
  United_Kingdom=gb Spain=es Bangladesh=bd China=cn Denmark=dk France=fr Germany=de Greece=gr
  Finland=fi Hungary=hu Indonesia=id India=in Israel=il Italy=it Japan=jp Malaysia=my Netherlands=nl
  Poland=pl Portugal=pt Brazil=br Russian_Federation=ru South_Korea=kr Sweden=se Thailand=th Turkey=tr
  Vietnam=vn)
# Our own: the Arab League, Punjabi, Chinese with English, and the markers of imported files.
set(cinecue_own_flags ArabLeague punjabi ChinaUK dropbox-flag folder-flag)

set(cinecue_flag_dir ${CMAKE_BINARY_DIR}/flags)
set(cinecue_flag_pngs "")
set(cinecue_flag_svgs "")
set(cinecue_flag_pairs "")
foreach(entry IN LISTS cinecue_country_flags)
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 country)
  list(APPEND cinecue_flag_pngs ${cinecue_flag_dir}/${name}.png)
  list(APPEND cinecue_flag_svgs ${CINECUE_ISO_FLAGS_DIR}/${country}.svg)
  list(APPEND cinecue_flag_pairs ${name}.png=${CINECUE_ISO_FLAGS_DIR}/${country}.svg)
endforeach()
foreach(name IN LISTS cinecue_own_flags)
  list(APPEND cinecue_flag_pngs ${cinecue_flag_dir}/${name}.png)
  list(APPEND cinecue_flag_svgs ${PROJECT_SOURCE_DIR}/resources/flags/${name}.svg)
  list(APPEND cinecue_flag_pairs ${name}.png=${PROJECT_SOURCE_DIR}/resources/flags/${name}.svg)
endforeach()

add_custom_command(
  OUTPUT ${cinecue_flag_pngs}
  COMMAND cinecue-flag-pictures --size ${CINECUE_FLAG_SIZE} --out ${cinecue_flag_dir} ${cinecue_flag_pairs}
  DEPENDS cinecue-flag-pictures ${cinecue_flag_svgs}
  COMMENT "Drawing the flag pictures"
  VERBATIM)

qt_add_resources(cinecue_lib cinecue_flags
  PREFIX /flags
  BASE ${cinecue_flag_dir}
  FILES ${cinecue_flag_pngs})
