#pragma once

#include "platform/IdleTimer.h"

/** Remembers whether the screen is being kept awake. */
class FakeIdleTimer : public IdleTimer
{
public:
    void setIdleTimerDisabled(bool disabled) override
    {
        this->disabled = disabled;
        ++calls;
    }
    bool disabled = false;
    int calls = 0;
};
