#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/UserSettings.h"
#include "service/ServiceAddresses.h"
#include "support/FakeNetworkAccessManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"

/** What the tests of the REST API's classes share: secrets to look for, answers, and their setting. */
namespace RestApiSetup {

inline const QString apiKey = QStringLiteral("KEY-sekrit-4711");
inline const QString password = QStringLiteral("pass-sekrit-0815");
inline const QString token = QStringLiteral("TOKEN-sekrit-abcdef");

/** A JSON answer of the fake network. */
inline FakeNetworkAccessManager::Response json(const QJsonObject &object, int status = 200)
{
    FakeNetworkAccessManager::Response response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Error";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

/** A JSON answer of a loopback server. */
inline LoopbackHttpServer::Answer jsonAnswer(const QJsonObject &object)
{
    LoopbackHttpServer::Answer answer;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

/** A loopback server's redirect. */
inline LoopbackHttpServer::Answer redirectTo(const QUrl &to, int status = 302)
{
    LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.reason = "Found";
    answer.headers = {{"Location", to.toEncoded()}};
    return answer;
}

/**
 * The setting of a REST class at `base` with `apiKey`: a fake network, or the real one to a loopback
 * server (then the base address is set at run time, never replaced by a session's host); a clock whose
 * time-outs and retry waits fire only when a test steps it.
 */
template <typename Network>
struct Setting
{
    Network network;
    ManualTimeSource time;
    RecordingAnalytics analytics;
    QTemporaryDir dir;
    UserSettings settings{dir.filePath(QStringLiteral("settings.ini"))};
    ServiceAddresses addresses = ServiceAddresses::fromBuildSettings();

    explicit Setting(bool overridden = false, const QUrl &base = QUrl(QStringLiteral("https://api.test/api/v1")))
    {
        addresses.restServiceBase = base;
        addresses.restServiceBaseOverridden = overridden;
        addresses.restApiKey = apiKey;
    }
};

} // namespace RestApiSetup
