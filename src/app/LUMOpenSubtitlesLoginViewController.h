#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * The subtitle service's sign-in screen. It only shows its laid-out content: the service client
 * signs in without user credentials, so this screen reads no input, keeps no credentials and
 * calls nothing.
 */
class LUMOpenSubtitlesLoginViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by LUMSettingsTableViewController.createLoginViewController()")

public:
    explicit LUMOpenSubtitlesLoginViewController(QObject *parent = nullptr) : QObject(parent) {}
};
