#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;

/**
 * A diagnostic screen that shows nothing: when its view loads it fetches the subtitle service
 * site's address echo page and writes the answer to the log (the body as text on success, "error"
 * otherwise). No layout of the app leads to it.
 */
class DiagnosticController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createDiagnosticController()")

public:
    /** The echo page's path on the subtitle service's web site. */
    static constexpr char echoPath[] = "/addons/show_my_ip.php";

    /** Fetches through `network` (the app's, not owned) from the site of `serviceHomePage`. */
    DiagnosticController(QNetworkAccessManager *network, const QUrl &serviceHomePage, QObject *parent = nullptr);
    ~DiagnosticController() override;

    /** The address fetched: `echoPath` on the home page's site. */
    QUrl echoURL() const;

    /** The view has loaded: fetch the echo page. */
    Q_INVOKABLE void viewDidLoad();

private:
    QNetworkAccessManager *m_network;
    QUrl m_serviceHomePage;
    QPointer<QNetworkReply> m_reply;
};
