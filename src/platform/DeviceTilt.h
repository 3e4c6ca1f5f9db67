#pragma once

#include <QObject>

/**
 * The device's tilt about its long axis, for screens that sway with it. Where the device reports no
 * tilt or acceleration sensor (a desktop), it is unavailable and stays level.
 */
class DeviceTilt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool available() const = 0;
    /** Readings are taken only while active. */
    virtual void setActive(bool active) = 0;
    /** The tilt to the left (−1) or the right (1); 0 when level or unavailable. */
    virtual double horizontalTilt() const = 0;

signals:
    void horizontalTiltChanged();
};

/** A device without tilt sensors: always level. */
class NoDeviceTilt : public DeviceTilt
{
public:
    using DeviceTilt::DeviceTilt;

    bool available() const override { return false; }
    void setActive(bool) override {}
    double horizontalTilt() const override { return 0; }
};
