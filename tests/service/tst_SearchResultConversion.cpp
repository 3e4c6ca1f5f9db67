/*
 * Tests how search results given as variant maps become SubtitleDescription entries, along with
 * the helpers that conversion relies on. The helpers are integer parsing, IMDb identifier padding,
 * download-link rewriting and the test for an answer that means no results. Most cases are Qt
 * data-driven pairs, where the _data slot lists rows and the slot of the same name checks one row
 * at a time. The last two slots run convert() on whole lists and check which entries it keeps, in
 * what order, and what each field holds.
 */
#include <QTest>

#include "service/SearchResultConversion.h"

using namespace SearchResultConversion;

namespace {
// A result with every member convert() reads. Only the format, the download count and the id vary,
// and the name is "Film <id>".
QVariantMap result(const QString &format, const QString &downloads, const QString &id)
{
    return {{"SubFormat", format}, {"SubDownloadsCnt", downloads}, {"IDSubtitleFile", id}, {"MovieName", "Film " + id},
            {"SubLanguageID", "fre"}, {"IDMovieImdb", "42"}, {"InfoFormat", "web"}, {"MovieFPS", "23.976"},
            {"SubEncoding", "CP1252"}};
}
} // namespace

class tst_SearchResultConversion : public QObject
{
    Q_OBJECT

private slots:
    // integerValue skips leading blanks, reads an optional sign, stops at the first non-digit and
    // gives 0 when there are no digits. Values out of range are clamped to int's limits.
    void integerValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "250" << 250;
        QTest::newRow("leading blanks") << "  \t17" << 17;
        QTest::newRow("sign") << "-3" << -3;
        QTest::newRow("plus") << "+8" << 8;
        QTest::newRow("digits then other") << "12abc" << 12;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large") << "99999999999999999999" << std::numeric_limits<int>::max();
        QTest::newRow("too small") << "-99999999999999999999" << std::numeric_limits<int>::min();
    }
    void integerValues()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(integerValue(text), value);
    }

    void imdbIdentifiers_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("identifier");
        // Identifiers are left-padded with zeros to seven digits after "tt", and longer ones are
        // kept whole. An empty member gives tt0000000.
        QTest::newRow("short") << "42" << "tt0000042";
        QTest::newRow("seven digits") << "0133093" << "tt0133093";
        QTest::newRow("eight digits stay whole") << "12345678" << "tt12345678";
        QTest::newRow("missing") << "" << "tt0000000";
    }
    void imdbIdentifiers()
    {
        QFETCH(QString, member);
        QFETCH(QString, identifier);
        QCOMPARE(imdbIdentifier(member), identifier);
    }

    void downloadLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("rewritten");
        // Every ".gz" is removed, even in the host and the query, and "subencoding-utf8/" is put
        // before "filead/". A link without "filead/" is returned unchanged.
        QTest::newRow("service link") << "http://dl.opensubtitles.org/en/download/filead/1951988470.gz"
                                      << "http://dl.opensubtitles.org/en/download/subencoding-utf8/filead/1951988470";
        QTest::newRow(".gz anywhere") << "http://a.gz.example/download/filead/1.gz?x=.gz"
                                      << "http://a.example/download/subencoding-utf8/filead/1?x=";
        QTest::newRow("other link") << "http://example.org/sub.srt" << "http://example.org/sub.srt";
    }
    void downloadLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, rewritten);
        QCOMPARE(rewriteDownloadLink(link), rewritten);
    }

    void noResultValues_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("none");
        QTest::newRow("false") << QVariant(false) << true;
        QTest::newRow("zero") << QVariant(0) << true;
        // 0.4 counts as no results, the same as 0.
        QTest::newRow("zero double") << QVariant(0.4) << true;
        QTest::newRow("empty text") << QVariant(QString()) << true;
        QTest::newRow("empty array") << QVariant(QVariantList()) << true;
        QTest::newRow("true") << QVariant(true) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("none")) << false;
        QTest::newRow("array") << QVariant(QVariantList{1}) << false;
        // A missing value is not read as no results.
        QTest::newRow("missing") << QVariant() << false;
    }
    void noResultValues()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, none);
        QCOMPARE(meansNoResults(data), none);
    }

    void keepsSubRipResultsByDownloadCount()
    {
        // One info line per kept result, in the form "-->InfoFormat, fps, encoding". Three
        // expected lines match the three results kept below.
        QTest::ignoreMessage(QtInfoMsg, "-->web, 23.976, CP1252");
        QTest::ignoreMessage(QtInfoMsg, "-->web, 23.976, CP1252");
        QTest::ignoreMessage(QtInfoMsg, "-->web, 23.976, CP1252");
        const QVariantList data{result("sub", "9000", "1"), result("srt", "10", "2"), result("SRT", "500", "3"),
                                result("srt", "abc", "4"), result("ssa", "1", "5"), result("srt", "250", "6"),
                                QVariant(QStringLiteral("not a struct"))};
        const auto kept = convert(data);
        QStringList order;
        for (const auto &d : kept)
            order << d.IDSubtitleFile.value_or("?");
        // Only the exact format "srt" is kept, so "sub", "SRT", "ssa" and the non-map entry are
        // dropped. The rest sort by download count: 250 (id 6), 10 (id 2), then "abc" read as 0
        // (id 4).
        QCOMPARE(order, (QStringList{"6", "2", "4"}));
    }

    void fillsTheDescription()
    {
        QVariantMap full{{"SubFormat", "srt"}, {"MovieName", "\"Harbour Lights\" Torn Nets"}, {"SubLanguageID", "fre"},
                         {"IDSubtitleFile", "1000023"}, {"SubDownloadLink", "http://h/en/download/filead/1000023.gz"},
                         {"SubDownloadsCnt", "580"}, {"SubRating", "0.0"}, {"SubHearingImpaired", "1"},
                         {"SubEncoding", "UTF-8"}, {"MovieYear", "2020"}, {"SubLastTS", "00:41:02"},
                         {"SeriesSeason", "1"}, {"SeriesEpisode", "2"}, {"IDMovieImdb", "9100012"},
                         {"MovieFPS", "23.976"}};
        // The full map has no InfoFormat, so that part of its line prints as "(null)".
        QTest::ignoreMessage(QtInfoMsg, "-->(null), 23.976, UTF-8");
        // A map with nothing but the format is still kept, as the second entry.
        const auto kept = convert({full, QVariantMap{{"SubFormat", "srt"}}});
        QCOMPARE(kept.size(), 2);
        const SubtitleDescription &d = kept[0];
        QCOMPARE(d.movieName, QStringLiteral("\"Harbour Lights\" Torn Nets"));
        QCOMPARE(d.language, QStringLiteral("fre"));
        QVERIFY(d.languageTitle.has_value() && d.languageImage.has_value());
        QCOMPARE(d.IDSubtitleFile, QStringLiteral("1000023"));
        QCOMPARE(d.downloadURL, QStringLiteral("http://h/en/download/subencoding-utf8/filead/1000023"));
        QCOMPARE(d.downloadsCount, QStringLiteral("580"));
        QCOMPARE(d.subRating, QStringLiteral("0.0"));
        QCOMPARE(d.subHearingImpaired, QStringLiteral("1"));
        QCOMPARE(d.subEncoding, QStringLiteral("UTF-8"));
        QCOMPARE(d.movieYear, QStringLiteral("2020"));
        QCOMPARE(d.duration, QStringLiteral("00:41:02"));
        QCOMPARE(d.season, QStringLiteral("1"));
        QCOMPARE(d.episode, QStringLiteral("2"));
        QCOMPARE(d.IMDBid, QStringLiteral("tt9100012"));
        QCOMPARE(d.thumbURL, QString()); // not filled here: stays the empty text of a new description
        QCOMPARE(d.movieFPS.value, 23.976); // kept for the player, not stored in the library's list
        QVERIFY(!d.getDictionaryFromSubtitleDescription().contains(QStringLiteral("MovieFPS")));

        const SubtitleDescription &bare = kept[1]; // missing members leave their fields absent
        QVERIFY(!bare.movieName && !bare.language && !bare.IDSubtitleFile && !bare.downloadURL && !bare.downloadsCount);
        QVERIFY(!bare.season && !bare.episode && !bare.duration && !bare.subEncoding && !bare.movieYear);
        // A missing IMDb member still gives an identifier, padded from nothing to tt0000000.
        QCOMPARE(bare.IMDBid, QStringLiteral("tt0000000"));
        QVERIFY(!bare.movieFPS.value);
    }
};

QTEST_GUILESS_MAIN(tst_SearchResultConversion)
#include "tst_SearchResultConversion.moc"
