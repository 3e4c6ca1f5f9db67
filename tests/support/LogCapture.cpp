#include "support/LogCapture.h"

namespace {
LogCapture *active = nullptr;
}

LogCapture::LogCapture()
{
    active = this;
    m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (active)
            active->lines.append(message);
    });
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    active = nullptr;
}
