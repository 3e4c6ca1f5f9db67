#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/**
 * The tab interface: the search screen at index 0 and the library at index 1. Subtitle links from
 * outside arrive here and go to the library tab.
 */
class MainTabsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tab interface is presented by App's step \"begin\"")

    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    enum Tab { SearchTab = 0, LibraryTab = 1 };
    Q_ENUM(Tab)

    /** Logs "INITIALIZING". */
    explicit MainTabsController(QObject *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    /** Selects the library tab and hands the link, its poster link and its title to the library screen. */
    void handleOpenURL(const QUrl &url, const QUrl &thumbURL, const QString &title);

signals:
    void selectedIndexChanged();
    /** A subtitle link for the library screen to import. */
    void libraryLinkReceived(const QUrl &url, const QUrl &thumbURL, const QString &title);

private:
    int m_selectedIndex = SearchTab;
};
