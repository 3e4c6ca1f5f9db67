#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * A one-label scene (150 × 50, HintLabelScreen.qml): the search screen shows it as the content of its first-use hint bubble. The label starts with
 * its laid-out hint text.
 */
class HintLabelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by App.createHintLabelController()")

    Q_PROPERTY(QString label READ label WRITE setLabelText NOTIFY labelChanged)

public:
    explicit HintLabelController(QObject *parent = nullptr);

    QString label() const { return m_label; }
    Q_INVOKABLE void setLabelText(const QString &text);

signals:
    void labelChanged();

private:
    QString m_label;
};
