#include "app/MainTabsController.h"

#include <QDebug>

#include "platform/Logging.h"

MainTabsController::MainTabsController(QObject *parent)
    : QObject(parent)
{
    qInfo().noquote() << "INITIALIZING";
}

void MainTabsController::setSelectedIndex(int index)
{
    if (index == m_selectedIndex || (index != SearchTab && index != LibraryTab))
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void MainTabsController::handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    qInfo().noquote() << QStringLiteral("Opening %1 in the library").arg(Logging::escaped(url.toDisplayString()));
    setSelectedIndex(LibraryTab);
    emit libraryLinkReceived(url, thumbURL, title);
}
