// The real app imports the subtitle files it is opened with into the library files, also the ones
// a later launch hands over to the running app.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_LibraryImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    /** The app with a home, settings, library and runtime folder of this test's own. */
    std::unique_ptr<QProcess> app(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"runtime"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(m_home.path());
        process->start(QStringLiteral(CINECUE_BIN_DIR "/cinecue"), arguments);
        return process;
    }
    QString library() const { return m_home.filePath(u"data/Cinecue/Cinecue"_s); }

    /** The identifiers and names in the library's list file. */
    QStringList listed() const
    {
        QFile file(library() + u"/subtitleList.json"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList entries;
        for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).array())
            entries.append(entry[u"IDSubtitleFile"_s].toString() + u" / "_s + entry[u"language"_s].toString());
        return entries;
    }

    /** The cue texts stored for `identifier`. */
    QStringList cues(const QString &identifier) const
    {
        QFile file(library() + u"/sub"_s + identifier + u".json"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QJsonValue &cue : QJsonDocument::fromJson(file.readAll()).array())
            texts.append(cue[u"text"_s].toString());
        return texts;
    }

    QString subtitleFile(const QString &name, const QByteArray &first, const QByteArray &second)
    {
        const QString path = m_home.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\n" + first + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n"
                   + second + "\r\n");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(u"runtime"_s)));
        QFile::setPermissions(m_home.filePath(u"runtime"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void filesOpenedWithTheAppGoIntoTheLibrary()
    {
        const QString night = subtitleFile(u"Night Train.srt"_s, "All aboard.", "Tickets, please.");
        const QString harbour = subtitleFile(u"Harbour.srt"_s, "Fog again.", "The nets are cut.");
        QVERIFY(!night.isEmpty() && !harbour.isEmpty());

        const auto first = app({night});
        QVERIFY(first->waitForStarted());
        const auto stop = qScopeGuard([&] {
            first->kill();
            first->waitForFinished();
        });
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"Night Train.srt / srt"}), 20000);
        QCOMPARE(cues(u"Night Train.srt"_s), QStringList({"All aboard.", "Tickets, please."}));

        // A later launch with another file: the running app adds it after the first.
        const auto second = app({u"Harbour.srt"_s});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"Night Train.srt / srt", "Harbour.srt / srt"}), 20000);
        QCOMPARE(cues(u"Harbour.srt"_s), QStringList({"Fog again.", "The nets are cut."}));
        QCOMPARE(first->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(tst_LibraryImport)
#include "tst_LibraryImport.moc"
