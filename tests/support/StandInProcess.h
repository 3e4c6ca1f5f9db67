#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

/** Runs the stand-in service (tools/standin) on a free loopback port for the length of a test. */
class StandInProcess
{
public:
    ~StandInProcess() { stop(); }

    /** Starts it with the given options; false when it did not come up. */
    bool start(const QStringList &options = {});
    void stop();

    /** "http://127.0.0.1:<port>" */
    QString baseAddress() const { return m_baseAddress; }
    QUrl endpoint() const { return QUrl(m_baseAddress + QStringLiteral("/xml-rpc")); }
    /** What it logged so far, one line per request ("POST /xml-rpc LogIn -> 200"). */
    QStringList requestLog();

private:
    QProcess m_process;
    QString m_baseAddress;
    QStringList m_log;
};
