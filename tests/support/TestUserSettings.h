#pragma once

#include <QString>
#include <QTemporaryDir>

#include "platform/UserSettings.h"

/**
 * The user's settings in a file of their own, in a temporary folder removed when the test program ends:
 * never the user's, and nothing stored by an earlier test. Settings made on the `fileName()` of others
 * read what those stored, as the app does after a restart.
 */
class TestUserSettings : public UserSettings
{
public:
    explicit TestUserSettings(const QString &fileName = QString(), QObject *parent = nullptr)
        : TestUserSettings(parent, fileName.isEmpty() ? newFileName() : fileName)
    {
    }

    const QString &fileName() const { return m_fileName; }

private:
    TestUserSettings(QObject *parent, const QString &fileName)
        : UserSettings(fileName, parent)
        , m_fileName(fileName)
    {
    }

    /** A name not used before in this process: QSettings keeps what it read of a file by its name. */
    static QString newFileName()
    {
        static QTemporaryDir folder;
        static int made = 0;
        return folder.filePath(QStringLiteral("settings-%1.conf").arg(++made));
    }

    QString m_fileName;
};
