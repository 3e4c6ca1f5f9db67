# Values of the deployment. Each is a cache variable, set with -D<NAME>=<value> when configuring
# (or `make CMAKE_ARGS="-D..."`), and compiled into the generated header BuildSettings.h.
# Secrets default to empty and are never committed with a real value.

set(CINECUE_SUBTITLE_SERVICE_HOST "api.opensubtitles.org" CACHE STRING
    "Host of the subtitle service's XML-RPC endpoint (plain HTTP, path /xml-rpc)")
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

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
