#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * The alert a screen puts up: its texts, its two actions and whether it is up. The screen's
 * controller owns one and calls show() and close(); the shared `Alert` view draws it and reports
 * the user's choice through choose(), which closes the alert and emits actionChosen().
 *
 * Each property has its own change signal. show() sets the texts and the style before it raises
 * `visible`, so a view that opens on visibleChanged() already reads the new alert.
 */
class AlertState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller owns its alert.")

    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY cancelTextChanged)
    Q_PROPERTY(QString defaultText READ defaultText NOTIFY defaultTextChanged)
    Q_PROPERTY(int style READ style NOTIFY styleChanged)

public:
    explicit AlertState(QObject *parent = nullptr);

    bool visible() const { return m_visible; }
    /** Empty: the alert has no title line. */
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    /** Empty: the alert has only its default action. */
    QString cancelText() const { return m_cancelText; }
    QString defaultText() const { return m_defaultText; }
    /** The owner's tag for which alert this is; it tells the owner what the chosen action means. */
    int style() const { return m_style; }

    /**
     * Puts up an alert, or replaces the texts of the one that is up. An empty `defaultText`
     * becomes "OK"; an empty `cancelText` leaves the alert with the default action alone.
     */
    Q_INVOKABLE void show(const QString &message, const QString &title = QString(), int style = 0,
                          const QString &cancelText = QString(), const QString &defaultText = QString());
    /** Takes the alert down without an action. */
    Q_INVOKABLE void close();
    /** The user chose an action of the alert that is up: closes it, then emits actionChosen(). */
    Q_INVOKABLE void choose(bool defaultAction);

signals:
    void visibleChanged();
    void titleChanged();
    void messageChanged();
    void cancelTextChanged();
    void defaultTextChanged();
    void styleChanged();
    /** The default action (true) or the cancel action (false) was chosen; style() still tells which alert. */
    void actionChosen(bool defaultAction);

private:
    bool m_visible = false;
    QString m_title;
    QString m_message;
    QString m_cancelText;
    QString m_defaultText;
    int m_style = 0;
};
