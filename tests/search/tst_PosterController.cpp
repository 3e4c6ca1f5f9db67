// The poster preview's labels and its two buttons.
#include <QTest>

#include "search/PosterController.h"

namespace {
// Records each delegate call in order, so the test can see that both buttons reach the delegate.
struct RecordingDelegate : PosterListener
{
    QStringList calls;
    void playPosterView(PosterController *) override { calls << QStringLiteral("play"); }
    void cancelPosterView(PosterController *) override { calls << QStringLiteral("cancel"); }
};
} // namespace

class tst_PosterController : public QObject
{
    Q_OBJECT

private slots:
    void labels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("hearingImpaired");
        QTest::addColumn<QString>("infoLabel"); // null: the layout's own text stays
        QTest::addColumn<bool>("symbol");
        // Each row gives a language code and the hearing-impaired flag text. Only "1" turns the
        // symbol on, while "0", "" and "1 " with a trailing blank leave it off.
        QTest::newRow("catalogue language: its title") << "ger" << "1" << "Language: Deutsch" << true;
        QTest::newRow("Brazilian Portuguese: the catalogue title") << "pob" << "0" << "Language: português brasil" << false;
        QTest::newRow("no catalogue title: the English name") << "cze" << "" << "Language: Czech" << false;
        QTest::newRow("a code known to neither table") << "qqq" << "1 " << QString() << false;
    }
    void labels()
    {
        QFETCH(QString, language);
        QFETCH(QString, hearingImpaired);
        QFETCH(QString, infoLabel);
        QFETCH(bool, symbol);
        SubtitleDescription description;
        description.movieName = QStringLiteral("The Lighthouse");
        description.movieYear = QStringLiteral("2019");
        description.setLanguage(language);
        description.subHearingImpaired = hearingImpaired;
        PosterController preview(description, nullptr);
        // The labels are read only after viewDidLoad, as a shown preview would be.
        preview.viewDidLoad();
        QVERIFY(preview.hasDescription());
        QCOMPARE(preview.movieName(), QStringLiteral("The Lighthouse"));
        QCOMPARE(preview.subtitleLabel(), description.getDetail());
        QVERIFY(!preview.subtitleLabel().isEmpty());
        QCOMPARE(preview.infoLabel(), infoLabel);
        // The separate null check tells a filled empty text apart from the null expected when
        // neither table knows the code.
        QCOMPARE(preview.infoLabel().isNull(), infoLabel.isNull());
        QCOMPARE(preview.hearingImpaired(), symbol);
    }

    void withoutADescriptionTheLabelsAreEmpty()
    {
        // Without a description, each text label is an empty string rather than null, and the
        // hearing-impaired symbol is off.
        PosterController preview(std::nullopt, nullptr);
        preview.viewDidLoad();
        QVERIFY(!preview.hasDescription());
        QCOMPARE(preview.movieName(), QString(""));
        QCOMPARE(preview.subtitleLabel(), QString(""));
        QCOMPARE(preview.infoLabel(), QString(""));
        QVERIFY(!preview.infoLabel().isNull());
        QVERIFY(!preview.hearingImpaired());
        QCOMPARE(preview.languageImage(), QString());
    }

    void theButtonsGoToTheDelegate()
    {
        PosterController preview(SubtitleDescription(), nullptr);
        preview.touchPlay(); // no delegate: nothing
        preview.touchCancel();
        RecordingDelegate delegate;
        // The calls made before a delegate is set are lost, so exactly one play and one cancel are
        // recorded.
        preview.setDelegate(&delegate);
        preview.touchPlay();
        preview.touchCancel();
        QCOMPARE(delegate.calls, (QStringList{"play", "cancel"}));
    }
};

QTEST_GUILESS_MAIN(tst_PosterController)
#include "tst_PosterController.moc"
