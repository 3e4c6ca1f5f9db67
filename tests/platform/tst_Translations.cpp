/*
 * Checks that installing the built-in German translation changes the detail line that
 * SubtitleDescription builds, and that a locale with no fitting translation leaves the English
 * text. Qt Test runs the slots in declaration order, so the German case removes every QTranslator
 * child of the application before it ends. The English case then starts untranslated.
 */
#include <QtTest>

#include "model/SubtitleDescription.h"
#include "platform/Translations.h"

using namespace Qt::StringLiterals;

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void germanDetailsFromTheBuiltInTranslation();
    void englishWhenNoTranslationFits();

private:
    // A film with a year, download count, duration and nonzero rating, but no season or episode.
    static SubtitleDescription film();
};

SubtitleDescription tst_Translations::film()
{
    SubtitleDescription description;
    description.movieYear = u"1999"_s;
    description.downloadsCount = u"5321"_s;
    description.duration = u"01:52:10"_s;
    description.subRating = u"8.5"_s;
    return description;
}

void tst_Translations::germanDetailsFromTheBuiltInTranslation()
{
    QVERIFY(QFile::exists(u":/i18n/cinecue_de.qm"_s));
    // A German locale with an Austrian region must still find the German file.
    QVERIFY(Translations::install(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Austria)));
    QCOMPARE(film().getDetail(), u"Jahr: 1999  Downloads: 5321 \rLetzter Untertitel: 01:52:10 Bewertung 8.5"_s);

    SubtitleDescription episode = film();
    episode.season = u"1"_s;
    episode.episode = u"3"_s;
    episode.subRating = u"0.0"_s;
    // With a season and episode set and a rating of "0.0", the second half shows season and
    // episode instead of the last subtitle and rating.
    QCOMPARE(episode.getDetail(), u"Jahr: 1999  Downloads: 5321 \rStaffel: 1 Folge 3"_s);

    // Undo, so the next case starts from English.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
    QCOMPARE(film().getDetail(), u"Year: 1999  Downloads: 5321 \rLast Subtitle: 01:52:10 Rating 8.5"_s);
}

void tst_Translations::englishWhenNoTranslationFits()
{
    // No Japanese file exists, so install reports false and the texts stay English.
    QVERIFY(!Translations::install(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan)));
    QCOMPARE(film().getDetail(), u"Year: 1999  Downloads: 5321 \rLast Subtitle: 01:52:10 Rating 8.5"_s);
}

QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_Translations.moc"
