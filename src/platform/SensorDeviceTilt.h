#pragma once

#include <QByteArray>

#include "platform/DeviceTilt.h"

class QSensor;

/**
 * The tilt from Qt Sensors: the tilt sensor where there is one, else the accelerometer (gravity
 * along the device's x axis). The sensor is chosen among those the system reports, ignoring the
 * dummy back-end of Qt Sensors, whose readings are no device's.
 */
class SensorDeviceTilt : public DeviceTilt
{
public:
    explicit SensorDeviceTilt(QObject *parent = nullptr);
    ~SensorDeviceTilt() override;

    bool available() const override { return m_sensor != nullptr; }
    void setActive(bool active) override;
    double horizontalTilt() const override { return m_tilt; }

private:
    void read();

    QSensor *m_sensor = nullptr;
    bool m_isTiltSensor = false;
    double m_tilt = 0;
};
