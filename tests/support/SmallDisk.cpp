#include "support/SmallDisk.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(qint64 bytes, const QString &at)
    : m_path(at.isEmpty() ? m_folder.path() : at)
{
    if (m_path.isEmpty() || geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", m_path.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
}

bool SmallDisk::fill(qint64 spare) const
{
    const QByteArray name = (m_path + QStringLiteral("/filler")).toLocal8Bit();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(512, '\0');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last bytes that no whole block fits in, one at a time.
    while (::write(fd, block.constData(), 1) == 1) {
    }
    bool filled = errno == ENOSPC;
    if (filled && spare > 0) {
        const off_t size = ::lseek(fd, 0, SEEK_END);
        filled = size >= spare && ::ftruncate(fd, size - spare) == 0;
    }
    ::close(fd);
    return filled;
}
