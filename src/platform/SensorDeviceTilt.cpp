#include "platform/SensorDeviceTilt.h"

#include <QAccelerometer>
#include <QTiltSensor>
#include <algorithm>
#include <cmath>

namespace {
/** A sensor of `type` that is not the dummy back-end's, or an empty identifier. */
QByteArray realSensor(const QByteArray &type)
{
    for (const QByteArray &identifier : QSensor::sensorsForType(type)) {
        if (!identifier.startsWith("dummy."))
            return identifier;
    }
    return {};
}

/** Standard gravity, m/s². */
constexpr double gravity = 9.80665;
/** The roll at which the tilt counts as full, in degrees. */
constexpr double fullRoll = 45;
} // namespace

SensorDeviceTilt::SensorDeviceTilt(QObject *parent)
    : DeviceTilt(parent)
{
    if (const QByteArray tilt = realSensor(QTiltSensor::sensorType); !tilt.isEmpty()) {
        m_sensor = new QTiltSensor(this);
        m_sensor->setIdentifier(tilt);
        m_isTiltSensor = true;
    } else if (const QByteArray accelerometer = realSensor(QAccelerometer::sensorType); !accelerometer.isEmpty()) {
        m_sensor = new QAccelerometer(this);
        m_sensor->setIdentifier(accelerometer);
    }
    if (m_sensor)
        connect(m_sensor, &QSensor::readingChanged, this, &SensorDeviceTilt::read);
}

SensorDeviceTilt::~SensorDeviceTilt() = default;

void SensorDeviceTilt::setActive(bool active)
{
    if (m_sensor)
        m_sensor->setActive(active);
}

void SensorDeviceTilt::read()
{
    double tilt = 0;
    if (m_isTiltSensor) {
        if (auto *reading = static_cast<QTiltSensor *>(m_sensor)->reading())
            tilt = reading->yRotation() / fullRoll;
    } else if (auto *reading = static_cast<QAccelerometer *>(m_sensor)->reading()) {
        tilt = -reading->x() / (gravity * std::sin(fullRoll * M_PI / 180));
    }
    tilt = std::clamp(tilt, -1.0, 1.0);
    if (tilt == m_tilt)
        return;
    m_tilt = tilt;
    emit horizontalTiltChanged();
}
