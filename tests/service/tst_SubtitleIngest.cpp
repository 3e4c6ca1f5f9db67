/*
 * Tests SubtitleIngest::parseInTwoPasses and the XmlRpcSubtitleService operations that forward to
 * it, plus the decoding helpers that choose a codec from the download language or from the stored
 * encoding setting. The number of passes is counted from log lines. For that, init installs a
 * handler that collects every message into logged, and cleanup restores the default handler.
 * OfflineService builds a client with a null network manager, for operations that send no request.
 */
#include <QRegularExpression>
#include <QtTest>

#include "model/SrtParser.h"
#include "model/SubtitleIngest.h"
#include "platform/UserSettings.h"
#include "support/TestUserSettings.h"
#include "model/SubtitleDecoding.h"
#include "service/XmlRpcSubtitleService.h"
#include "support/ManualTimeSource.h"
#include "support/RecordingAnalytics.h"

namespace {
// Three well-formed SRT blocks with LF line ends; the rows derive CR LF, CR-only and single-block
// variants from it.
const QString lfFilm = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
                                      "2\n00:00:03,000 --> 00:00:04,000\nTwo\n\n"
                                      "3\n00:00:05,000 --> 00:00:06,000\nThree\n");
// The parameter is taken by value, so the replace works on a copy and the caller's text is left as
// it was.
QString crlf(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

QStringList texts(const QList<Cue> &cues)
{
    QStringList shown;
    for (const auto &cue : cues)
        shown << cue.text;
    return shown;
}

/** A client for the offline operations: no network. */
struct OfflineService
{
    ManualTimeSource time;
    RecordingAnalytics analytics;
    TestUserSettings settings;
    XmlRpcSubtitleService service{nullptr, time, analytics, settings, ServiceAddresses::fromBuildSettings()};
};

// Filled by keep while a test runs; a message handler is a plain function pointer, so the list
// sits at namespace scope.
QStringList logged;
void keep(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}
} // namespace

class tst_SubtitleIngest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoPassRule_data();
    void twoPassRule();
    void eachPassReplacesTheList();
    void decodingFollowsTheDownloadLanguageAndTheStoredChoice();
};

void tst_SubtitleIngest::initTestCase()
{
    UserSettings::applyApplicationNames();
}

void tst_SubtitleIngest::init()
{
    logged.clear();
    qInstallMessageHandler(keep);
}

void tst_SubtitleIngest::cleanup()
{
    qInstallMessageHandler(nullptr);
}

void tst_SubtitleIngest::twoPassRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QStringList>("cueTexts");
    QTest::addColumn<int>("passesRun"); // each pass that makes a cue logs the first one

    // With CR LF input the first pass already yields all three cues, so only one Index=1 line is
    // logged.
    QTest::newRow("CR LF: pass 1 suffices") << crlf(lfFilm) << true << QStringList{"One", "Two", "Three"} << 1;
    // With LF input the first pass makes one cue out of the whole text, so a second pass runs and
    // its three cues replace that one.
    QTest::newRow("LF: pass 2 replaces pass 1's single cue") << lfFilm << true << QStringList{"One", "Two", "Three"}
                                                              << 2;
    // With only CR neither pass splits the text: the single cue holds everything after the first
    // timing line, and the result counts as failed.
    QTest::newRow("CR only: one cue each pass, fails")
        << QString(lfFilm).replace(u'\n', u'\r') << false
        << QStringList{"One\r\r2\r00:00:03,000 --> 00:00:04,000\rTwo\r\r3\r00:00:05,000 --> 00:00:06,000\rThree\r"}
        << 2;
    // One block parses, yet a lone cue counts as failure, so both passes run and each logs its
    // first cue.
    QTest::newRow("a single block fails, CR LF") << crlf(lfFilm.left(lfFilm.indexOf("\n\n"))) << false
                                                 << QStringList{"One"} << 2;
    QTest::newRow("a single block fails, LF") << lfFilm.left(lfFilm.indexOf("\n\n")) << false << QStringList{"One"}
                                              << 2;
    // Empty text makes no cue in either pass, so no Index=1 line is logged and the list stays
    // empty.
    QTest::newRow("no text at all fails") << QString() << false << QStringList{} << 0;
}

void tst_SubtitleIngest::twoPassRule()
{
    QFETCH(QString, text);
    QFETCH(bool, succeeded);
    QFETCH(QStringList, cueTexts);
    QFETCH(int, passesRun);
    const QList<Cue> cues = SubtitleIngest::parseInTwoPasses(text);
    QCOMPARE(SrtParser::succeeded(cues), succeeded);
    QCOMPARE(texts(cues), cueTexts);
    // The pattern is anchored at the start so that only the parser's first-cue lines are counted,
    // not other messages that mention an index.
    QCOMPARE(logged.filter(QRegularExpression("^Subtitle: Index=1 ")).size(), passesRun);

    // The service's operation forwards to it.
    OfflineService offline;
    // A fresh client for each row, so its subtitles hold only this row's result.
    QCOMPARE(offline.service.generateSubtitlesInTwoPasses(text), succeeded);
    QCOMPARE(texts(offline.service.subtitles), cueTexts);
}

void tst_SubtitleIngest::eachPassReplacesTheList()
{
    OfflineService offline;
    XmlRpcSubtitleService &service = offline.service;
    // The alternative-line-break pass splits LF text into three cues; the plain pass that follows
    // makes one, and the size of 1 shows it overwrote the list instead of appending.
    service.generateSubtitlesFromDecodedStringUsingAltLineBreak(lfFilm);
    // Copied before the second pass, so it still holds the first pass's three cues.
    const QList<Cue> earlier = service.subtitles;
    service.generateSubtitlesFromDecodedString(lfFilm);
    QCOMPARE(service.subtitles.size(), 1);
    QCOMPARE(earlier.size(), 3);
}

void tst_SubtitleIngest::decodingFollowsTheDownloadLanguageAndTheStoredChoice()
{
    const QByteArray windows1251 = "\xCA\xF3\xE4\xE0"; // "Куда"
    OfflineService offline;
    XmlRpcSubtitleService &service = offline.service;
    service.inLanguage = QStringLiteral("rus");
    // With rus as the download language, the bytes decode as CP1251.
    QCOMPARE(service.convertDownloadResult2(windows1251, QStringLiteral("CP1251")), QString::fromUtf8("Куда"));
    service.inLanguage = QStringLiteral("ell");
    // With ell as the language and UTF-8 named, these bytes give no text at all, which is reported
    // as std::nullopt rather than an empty string.
    QCOMPARE(service.convertDownloadResult2(windows1251, QStringLiteral("UTF-8")), std::nullopt);

    // An import: the encoding stored as the choice (the library decodes with it).
    const auto imported = [&] {
        // The stored position is read on each call, so the setEncodingKey below takes effect on
        // the next call.
        return SubtitleDecoding::convertUploadResult(windows1251, SubtitleDecoding::storedEncodingPosition(offline.settings));
    };
    QCOMPARE(imported(), QString::fromLatin1(windows1251)); // UTF-8, then ISO-8859-1
    offline.settings.setEncodingKey(8); // WindowsCP1251
    QCOMPARE(imported(), QString::fromUtf8("Куда"));
    // standardDecoding reads UTF-8, as the two-byte é shows.
    QCOMPARE(service.standardDecoding("caf\xC3\xA9"), QString::fromUtf8("café"));
}

QTEST_GUILESS_MAIN(tst_SubtitleIngest)
#include "tst_SubtitleIngest.moc"
