#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QVariantMap>

class QQuickWindow;
class UserSettings;

/**
 * The main window's size and maximised state, kept from one launch to the next: follows the window's last
 * size that was not maximised, and whether it is maximised, and keeps both in the settings on `save()`.
 */
class MainWindowSize : public QObject
{
    Q_OBJECT

public:
    /** Follows `window`, as its child. */
    MainWindowSize(QQuickWindow &window, UserSettings &settings);

    /**
     * The window's initial properties: the size last kept, fitted into `available` (the screen's room),
     * and a maximised visibility when it was maximised; none when nothing usable was kept.
     */
    static QVariantMap initialProperties(const UserSettings &settings, QSize available);

    void save() const;

private:
    void noteSize();

    QQuickWindow &m_window;
    UserSettings &m_settings;
    // A window manager may resize just before it tells of the maximising: the size before that one then counts.
    QSize m_windowed, m_before;
    QElapsedTimer m_sinceResize;
    bool m_maximized = false;
};
