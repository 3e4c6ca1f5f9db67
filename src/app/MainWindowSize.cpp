#include "app/MainWindowSize.h"

#include <QQuickWindow>

#include "platform/UserSettings.h"

namespace {
/** A resize this close before the window reports being maximised is the maximising's own. */
constexpr qint64 resizeOfMaximisingMs = 250;
} // namespace

MainWindowSize::MainWindowSize(QQuickWindow &window, UserSettings &settings)
    : QObject(&window)
    , m_window(window)
    , m_settings(settings)
    , m_windowed(window.size())
    , m_before(window.size())
    , m_maximized(window.visibility() == QWindow::Maximized)
{
    connect(&window, &QWindow::widthChanged, this, &MainWindowSize::noteSize);
    connect(&window, &QWindow::heightChanged, this, &MainWindowSize::noteSize);
    connect(&window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        if (visibility == QWindow::Maximized) {
            if (m_sinceResize.isValid() && m_sinceResize.elapsed() < resizeOfMaximisingMs)
                m_windowed = m_before;
            m_maximized = true;
        } else if (visibility == QWindow::Windowed) {
            m_maximized = false;
        }
    });
}

QVariantMap MainWindowSize::initialProperties(const UserSettings &settings, QSize available)
{
    QVariantMap properties;
    if (const std::optional<QSize> size = settings.windowSize()) {
        const QSize fitted = available.isValid() && !available.isEmpty() ? size->boundedTo(available) : *size;
        properties.insert(QStringLiteral("width"), fitted.width());
        properties.insert(QStringLiteral("height"), fitted.height());
    }
    if (settings.windowMaximized())
        properties.insert(QStringLiteral("visibility"), QWindow::Maximized);
    return properties;
}

void MainWindowSize::save() const
{
    m_settings.setWindowGeometry(m_windowed, m_maximized);
}

void MainWindowSize::noteSize()
{
    // The size while windowed: a maximised or full-screen window's size is the screen's, not the person's.
    if (m_window.visibility() != QWindow::Windowed || m_window.size() == m_windowed)
        return;
    m_before = m_windowed;
    m_windowed = m_window.size();
    m_sinceResize.start();
}
