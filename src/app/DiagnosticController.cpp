/*
 * Runs one fetch of the echo page per screen and logs the outcome. The pending reply is held in a
 * QPointer, so a second viewDidLoad does nothing while a fetch is under way, and the destructor
 * can abandon the fetch.
 */
#include "app/DiagnosticController.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

DiagnosticController::DiagnosticController(QNetworkAccessManager *network, const QUrl &serviceHomePage, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_serviceHomePage(serviceHomePage)
{
}

DiagnosticController::~DiagnosticController()
{
    // A fetch still under way ends with the screen, unheard.
    if (m_reply) {
        // Disconnecting first matters: abort() emits finished, which would otherwise run the
        // logging lambda on a controller that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl DiagnosticController::echoURL() const
{
    return m_serviceHomePage.resolved(QUrl(QString::fromLatin1(echoPath)));
}

void DiagnosticController::viewDidLoad()
{
    if (m_reply)
        return;
    QNetworkReply *reply = m_network->get(QNetworkRequest(echoURL()));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            qInfo().noquote() << "error";
            return;
        }
        qInfo().noquote() << QString::fromUtf8(reply->readAll());
    });
}
