#pragma once

#include <QStringList>
#include <QtGlobal>

/** Collects every log line written while it lives (instead of printing them), in order. */
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

private:
    QtMessageHandler m_previous;
};
