/*
 * Tests UserSettings against a real INI file in a temporary directory. Each test function, and
 * each data row, gets its own file name. Setters must emit their change signal only when the value
 * differs, and must put the value on disk at once. The checks read the file back through an
 * independent QSettings, either directly or through a fresh copy of the file. Missing keys read as
 * neutral defaults. A stored encoding key is read as a 64-bit number.
 */
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/UserSettings.h"

/** The user's choices, written through to a real settings file and read back from it. */
class tst_UserSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    /** A settings file of the running test alone (QSettings caches files by name within a process). */
    QString file() const
    {
        return m_dir.filePath(QStringLiteral("%1-%2.conf")
                                  .arg(QLatin1String(QTest::currentTestFunction()),
                                       QLatin1String(QTest::currentDataTag() ? QTest::currentDataTag() : "")));
    }

    /** What another reader of the file sees: the settings as stored on disk. */
    QVariant stored(const QString &key) const
    {
        // A new file name per look defeats QSettings' in-process cache of the file.
        const QString copy = m_dir.filePath(QStringLiteral("copy-%1.conf").arg(++m_copies));
        // The copy holds only what UserSettings has already written out, so a passing check shows
        // the setter wrote through.
        QFile::copy(file(), copy);
        return QSettings(copy, QSettings::IniFormat).value(key);
    }
    // Mutable so that the const stored() can still give each copy a new name.
    mutable int m_copies = 0;

private slots:
    void freshSettingsHoldNothing()
    {
        UserSettings settings(file());
        // std::nullopt marks a language list that was never chosen, unlike an empty list.
        QCOMPARE(settings.userLanguages(), std::nullopt);
        QCOMPARE(settings.encodingKey(), 0);
        QCOMPARE(settings.fontSize(), 0);
        QVERIFY(!settings.redText());
        QVERIFY(!settings.rated());
        QVERIFY(!settings.followFilm());
    }

    void emptyLanguageListIsNotAbsent()
    {
        UserSettings settings(file());
        QSignalSpy changed(&settings, &UserSettings::userLanguagesChanged);
        settings.setUserLanguages({});
        QCOMPARE(settings.userLanguages(), QStringList());
        QCOMPARE(changed.count(), 1);
        // The empty list must still create the key, or a later read could not tell it from "never
        // chosen".
        QVERIFY(QSettings(file(), QSettings::IniFormat).contains(QStringLiteral("userLanguages")));
        settings.setUserLanguages({QStringLiteral("fre"), QStringLiteral("eng")});
        QCOMPARE(stored(QStringLiteral("userLanguages")).toStringList(), (QStringList{"fre", "eng"}));
        QCOMPARE(changed.count(), 2);
    }

    void eachChoiceIsWrittenThroughOnceAndOnlyWhenItChanges()
    {
        UserSettings settings(file());
        QSignalSpy fontSize(&settings, &UserSettings::fontSizeChanged);
        QSignalSpy redText(&settings, &UserSettings::redTextChanged);
        QSignalSpy rated(&settings, &UserSettings::ratedChanged);
        QSignalSpy encoding(&settings, &UserSettings::encodingKeyChanged);
        QSignalSpy followFilm(&settings, &UserSettings::followFilmChanged);

        settings.setFontSize(31);
        // A second call with the same value must neither signal nor write again; the counts below
        // stay at one.
        settings.setFontSize(31);
        settings.setRedText(true);
        settings.setRedText(true);
        settings.setRated(true);
        settings.setEncodingKey(8);
        settings.setEncodingKey(8);
        settings.setFollowFilm(true);
        settings.setFollowFilm(true);

        QCOMPARE(fontSize.count(), 1);
        QCOMPARE(redText.count(), 1);
        QCOMPARE(rated.count(), 1);
        QCOMPARE(encoding.count(), 1);
        QCOMPARE(followFilm.count(), 1);
        QCOMPARE(stored(QStringLiteral("fontSize")).toInt(), 31);
        QCOMPARE(stored(QStringLiteral("redText")).toBool(), true);
        QCOMPARE(stored(QStringLiteral("rated")).toBool(), true);
        QCOMPARE(stored(QStringLiteral("EncodingKey")).toInt(), 8);
        QCOMPARE(stored(QStringLiteral("followFilm")).toBool(), true);
    }

    void defaultValueIsStoredWhenChosen()
    {
        // Choosing the first encoding, or plain text, is a choice: the key is written.
        UserSettings settings(file());
        // 0 and false equal what a fresh file reads as, so this shows the setters write even when
        // the value matches the default.
        settings.setEncodingKey(0);
        settings.setRedText(false);
        QSettings raw(file(), QSettings::IniFormat);
        QVERIFY(raw.contains(QStringLiteral("EncodingKey")));
        QVERIFY(raw.contains(QStringLiteral("redText")));
    }

    void encodingKeyIsReadWide_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("read");
        QTest::newRow("position") << QVariant(12) << qlonglong(12);
        // 2^32 + 8 = 4294967304 would lose its high bit if read as a 32-bit int.
        QTest::newRow("beyond 32 bits") << QVariant((qlonglong(1) << 32) + 8) << (qlonglong(1) << 32) + 8;
        // Text that is not a number reads as 0.
        QTest::newRow("text") << QVariant(QStringLiteral("UTF8")) << qlonglong(0);
    }
    void encodingKeyIsReadWide()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, read);
        {
            QSettings raw(file(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("EncodingKey"), value);
        }
        QCOMPARE(UserSettings(file()).encodingKey(), read);
    }
};

QTEST_GUILESS_MAIN(tst_UserSettings)
#include "tst_UserSettings.moc"
