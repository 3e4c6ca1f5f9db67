#pragma once

/** The system's idle timer: while disabled, the screen is kept awake. */
class IdleTimer
{
public:
    virtual ~IdleTimer() = default;

    /** `true` keeps the screen awake; `false` lets it sleep again. Repeated calls are harmless. */
    virtual void setIdleTimerDisabled(bool disabled) = 0;
};
