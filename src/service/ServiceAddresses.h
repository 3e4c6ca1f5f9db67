#pragma once

#include <QString>
#include <QUrl>

/**
 * Where the app finds the outside services: the build settings, unless overridden at run time by
 * the environment variables CINECUE_SUBTITLE_SERVICE_URL (the XML-RPC endpoint, whole) and
 * CINECUE_POSTER_SERVICE_BASE (the poster service's base address). An override that is not an
 * http or https address is ignored.
 */
namespace ServiceAddresses {
QUrl subtitleServiceEndpoint();
QString posterServiceBase();
QString blockPageHost();
QString posterAccessKey();
} // namespace ServiceAddresses
