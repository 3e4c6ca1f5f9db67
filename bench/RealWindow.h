#pragma once

// What the window benchmarks share: whether a real display is there to draw on (an X server, as
// under Xvfb, drawn with OpenGL as people see the app), and the memory and CPU of a program started
// beside them, read from /proc.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace RealWindow {

/**
 * Whether DISPLAY names an X server: then this process draws on it with OpenGL (call before making
 * the application). Otherwise it draws offscreen with the software renderer, and says so: figures
 * from there flatter the app (no multisampling, cheap partial repaints).
 */
inline bool chooseDisplay(const char *benchmark)
{
    const QByteArray display = qgetenv("DISPLAY");
    bool real = !display.isEmpty();
    if (real && display.startsWith(':')) {
        const QByteArray number = display.mid(1).split('.').first();
        real = QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number));
    }
    if (real) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QSG_RHI_BACKEND", "opengl");
        std::printf("%s: drawing in a real window on display %s (OpenGL)\n", benchmark, display.constData());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("%s: NO DISPLAY: falling back to offscreen drawing with the software renderer; the figures "
                    "below flatter the app (run under Xvfb with a window manager for the real ones)\n",
                    benchmark);
    }
    std::fflush(stdout);
    return real;
}

struct Usage
{
    /** Resident memory, MiB. */
    double residentMiB = 0;
    /** CPU time of every thread since the start, seconds. */
    double cpuSeconds = 0;
};

/** The memory and CPU time of process `pid` now; none when it has gone. */
inline std::optional<Usage> usageOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    Usage usage;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            usage.residentMiB = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    // Fields 14 and 15 (user and system time, in clock ticks) follow the command's closing parenthesis.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    usage.cpuSeconds = (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    return usage;
}

/** A program started beside the benchmark, in its own temporary home, drawing on the display. */
class Program
{
public:
    Program(const QString &program, const QStringList &arguments,
            const std::function<void(const QString &home)> &prepare = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"config", "data", "cache", "runtime"}) {
            const QString path = m_home.filePath(QString::fromLatin1(folder));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.info=false;*.debug=false"));
        if (prepare)
            prepare(m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    /** Its usage after `ms` more milliseconds; none when it has gone. */
    std::optional<Usage> usageAfter(int ms)
    {
        QThread::msleep(ms);
        return running() ? usageOf(pid()) : std::nullopt;
    }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

/** "met" or "MISSED", for a figure against its target. */
inline const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace RealWindow
