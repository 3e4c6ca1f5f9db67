#pragma once

#include <QString>
#include <QTemporaryDir>

/**
 * A real file system of a few kilobytes (a tmpfs mounted at a temporary folder), for writes that meet
 * a full disk. Mounting needs root (as in CI); elsewhere isMounted() is false and the test skips.
 */
class SmallDisk
{
public:
    /** A disk of `bytes` at a temporary folder, or over the folder `at` (which must exist). */
    explicit SmallDisk(qint64 bytes, const QString &at = {});
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path; }
    /** Fills the disk with a file of its own, leaving `spare` bytes free; true when it did. */
    bool fill(qint64 spare = 0) const;

private:
    QTemporaryDir m_folder;
    QString m_path;
    bool m_mounted = false;
};
