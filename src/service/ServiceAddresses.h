#pragma once

#include <QString>
#include <QUrl>

/**
 * Where the app finds the outside services. `fromEnvironment()` gives the build settings, unless
 * overridden at run time by the environment variables CINECUE_SUBTITLE_SERVICE_URL (the XML-RPC
 * endpoint, whole), CINECUE_POSTER_SERVICE_BASE (the poster service's base address),
 * CINECUE_REST_SERVICE_URL (the REST API's base address, such as "http://127.0.0.1:8765/api/v1") and
 * CINECUE_REST_API_KEY (the REST API's key) and CINECUE_SUBTITLE_PROVIDER ("rest" or "xmlrpc", the
 * interface to use whatever the settings say); an address override that is not an http or https address
 * is ignored. The app reads them once, at start.
 */
struct ServiceAddresses
{
    QUrl subtitleServiceEndpoint;
    QString posterServiceBase;
    QString blockPageHost;
    /** A secret of the deployment: never logged. */
    QString posterAccessKey;
    /** The REST API's base address, up to and including its version ("/api/v1"). */
    QUrl restServiceBase;
    /** Set by CINECUE_REST_SERVICE_URL: the base address then wins over the one a sign-in names. */
    bool restServiceBaseOverridden = false;
    /** The REST API's key of the build or of CINECUE_REST_API_KEY; a secret: never logged. */
    QString restApiKey;
    /** Set by CINECUE_REST_API_KEY: the key then wins over the one the person entered. */
    bool restApiKeyOverridden = false;
    /** CINECUE_SUBTITLE_PROVIDER ("rest" or "xmlrpc"): wins over the setting; empty when not set. */
    QString providerOverride;

    static ServiceAddresses fromBuildSettings();
    static ServiceAddresses fromEnvironment();
};
