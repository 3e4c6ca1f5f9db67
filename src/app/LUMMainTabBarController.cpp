#include "app/LUMMainTabBarController.h"

#include <QDebug>

#include "platform/Logging.h"

LUMMainTabBarController::LUMMainTabBarController(QObject *parent)
    : QObject(parent)
{
    qInfo().noquote() << "INITIALIZING";
}

void LUMMainTabBarController::setSelectedIndex(int index)
{
    if (index == m_selectedIndex || (index != SearchTab && index != LibraryTab))
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void LUMMainTabBarController::handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title)
{
    qInfo().noquote() << QStringLiteral("Opening %1 in the library").arg(Logging::escaped(url.toDisplayString()));
    setSelectedIndex(LibraryTab);
    emit libraryLinkReceived(url, thumbURL, title);
}
