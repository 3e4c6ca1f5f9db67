#include "StandInProcess.h"

#include <QTest>

bool StandInProcess::start(const QStringList &options)
{
    stop();
    m_log.clear();
    m_process.setProgram(QStringLiteral(CINECUE_BIN_DIR "/cinecue-standin"));
    m_process.setArguments(options);
    m_process.start();
    if (!m_process.waitForStarted())
        return false;
    if (!QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() != QProcess::Running; }, 20000))
        return false;
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("Listening on "))
        return false;
    m_baseAddress = QString::fromLatin1(line.mid(13));
    return true;
}

void StandInProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

QStringList StandInProcess::requestLog()
{
    const QString text = QString::fromUtf8(m_process.readAllStandardError());
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("POST ")) || line.startsWith(QStringLiteral("GET "))
            || line.startsWith(QStringLiteral("DELETE ")))
            m_log << line;
    }
    return m_log;
}
