#pragma once

#include <QString>
#include <QUrl>

/**
 * Where the app finds the outside services. `fromEnvironment()` gives the build settings, unless
 * overridden at run time by the environment variables CINECUE_SUBTITLE_SERVICE_URL (the XML-RPC
 * endpoint, whole) and CINECUE_POSTER_SERVICE_BASE (the poster service's base address); an
 * override that is not an http or https address is ignored. The app reads them once, at start.
 */
struct ServiceAddresses
{
    QUrl subtitleServiceEndpoint;
    QString posterServiceBase;
    QString blockPageHost;
    /** A secret of the deployment: never logged. */
    QString posterAccessKey;

    static ServiceAddresses fromBuildSettings();
    static ServiceAddresses fromEnvironment();
};
