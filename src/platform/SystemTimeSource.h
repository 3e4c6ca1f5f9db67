#pragma once

#include <QElapsedTimer>

#include "platform/TimeSource.h"

/** The monotonic clock and coarse `QTimer`s on the main event loop. */
class SystemTimeSource : public TimeSource
{
public:
    SystemTimeSource();

    double now() const override;
    Timer *createTimer(QObject *parent) override;

private:
    QElapsedTimer m_clock;
};
