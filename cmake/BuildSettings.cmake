# Values of the deployment. Each is a cache variable, set with -D<NAME>=<value> when configuring
# (or `make CMAKE_ARGS="-D..."`), and compiled into the generated header BuildSettings.h.
# Secrets default to empty and are never committed with a real value.

set(CINECUE_SUBTITLE_SERVICE_HOST "api.opensubtitles.org" CACHE STRING
    "Host of the subtitle service's XML-RPC endpoint (plain HTTP, path /xml-rpc)")
set(CINECUE_REST_SERVICE_URL "https://api.opensubtitles.com/api/v1" CACHE STRING
    "Base address of the subtitle service's REST API")
set(CINECUE_REST_API_KEY "" CACHE STRING
    "API key of the subtitle service's REST API (secret: never committed, never logged; a person may enter their own)")
set(CINECUE_BLOCK_PAGE_HOST "block.opendns.com" CACHE STRING
    "Host name of a DNS filter's block page; an answer from it means the service is blocked")
set(CINECUE_POSTER_SERVICE_BASE "http://www.omdbapi.com/" CACHE STRING
    "Base address of the poster lookup service")
set(CINECUE_POSTER_ACCESS_KEY "" CACHE STRING
    "Access key of the poster lookup service (secret: never committed, never logged)")
set(CINECUE_ANALYTICS_KEY "" CACHE STRING "Key of the usage-analytics reporter")
set(CINECUE_STORE_ID "" CACHE STRING "The application's store identifier (rating page)")
set(CINECUE_STORE_PAGE "" CACHE STRING "Address opened to rate the application on a desktop")
set(CINECUE_WEB_DOMAIN "cinecue.app" CACHE STRING "Web domain of incoming subtitle links")
set(CINECUE_SERVICE_HOME_PAGE "https://www.opensubtitles.org" CACHE STRING
    "Home page of the subtitle service")
set(CINECUE_MAKER_HOME_PAGE "https://cinecue.app" CACHE STRING "Home page of the app's maker")
set(CINECUE_NOTICE_PAGE "https://cinecue.app/subtitlesAustralia.html" CACHE STRING
    "Notice page shown when the subtitle service is blocked")

# The application id names the desktop entry, the AppStream metainfo and the icon, and is what the app
# gives Qt as its desktop file name: the web domain reversed, then the application name
# ("cinecue.app" gives "app.cinecue.Cinecue"). Hyphens become underscores, and a part that starts with
# a digit gets an underscore in front, as D-Bus names (and so desktop ids) require.
string(TOLOWER "${CINECUE_WEB_DOMAIN}" cinecue_domain)
string(REPLACE "-" "_" cinecue_domain "${cinecue_domain}")
string(REPLACE "." ";" cinecue_domain_parts "${cinecue_domain}")
list(REVERSE cinecue_domain_parts)
set(cinecue_id_parts "")
foreach(part IN LISTS cinecue_domain_parts)
  if(part STREQUAL "")
    continue()
  endif()
  if(NOT part MATCHES "^[a-z_][a-z0-9_]*$")
    if(part MATCHES "^[0-9][a-z0-9_]*$")
      set(part "_${part}")
    else()
      message(FATAL_ERROR "CINECUE_WEB_DOMAIN \"${CINECUE_WEB_DOMAIN}\" cannot be turned into an application id")
    endif()
  endif()
  list(APPEND cinecue_id_parts "${part}")
endforeach()
list(LENGTH cinecue_id_parts cinecue_id_length)
if(cinecue_id_length LESS 1)
  message(FATAL_ERROR "CINECUE_WEB_DOMAIN is empty: the application id is built from it")
endif()
list(APPEND cinecue_id_parts "Cinecue")
list(JOIN cinecue_id_parts "." CINECUE_APPLICATION_ID)

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
