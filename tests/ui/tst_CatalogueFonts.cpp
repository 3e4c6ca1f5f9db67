#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include "model/LanguageCatalogue.h"

using namespace Qt::StringLiterals;

/**
 * Titles and details in every search language render without missing glyphs: Qt's font fallback
 * finds, for every character, an installed font that has it (the app depends on the fonts that do).
 */
class tst_CatalogueFonts : public QObject
{
    Q_OBJECT

private slots:
    void textsRenderWithoutMissingGlyphs_data();
    void textsRenderWithoutMissingGlyphs();
};

void tst_CatalogueFonts::textsRenderWithoutMissingGlyphs_data()
{
    QTest::addColumn<QString>("text");
    // Each language's own name, as the language list shows it.
    for (const Language &language : LanguageCatalogue::sharedInstance().languages())
        QTest::newRow(qPrintable(u"title "_s + language.languageCode)) << language.languageTitle;
    // Film names and details as results and the library show them, in the scripts the titles do not cover.
    const std::pair<const char *, const char16_t *> samples[] = {
        {"Arabic", u"الرسالة (1976) عربي"},
        {"Hebrew", u"ואלס עם באשיר"},
        {"Bengali", u"পথের পাঁচালী"},
        {"Devanagari", u"लगान: वन्स अपॉन अ टाइम इन इंडिया"},
        {"Gurmukhi", u"ਚੰਨ ਪਰਦੇਸੀ"},
        {"Thai", u"ฟ้าทะลายโจร"},
        {"Simplified Chinese", u"霸王别姬"},
        {"Traditional Chinese", u"臥虎藏龍"},
        {"Japanese", u"千と千尋の神隠し、カメラを止めるな！"},
        {"Korean", u"기생충, 올드보이"},
        {"Greek", u"Ζορμπάς ο Έλληνας"},
        {"Cyrillic", u"Ёжик в тумане, Їжак"},
        {"Vietnamese", u"Mùa len trâu, Đời cát, Ước mơ"},
        {"Latin", u"Łódź, Øresund, Şeytan, Ångström, Mañana"},
        {"Detail line", u"2019 • Ratings: 8.5 • 01:32:05"},
    };
    for (const auto &[script, text] : samples)
        QTest::newRow(script) << QString::fromUtf16(text);
}

void tst_CatalogueFonts::textsRenderWithoutMissingGlyphs()
{
    QFETCH(QString, text);
    QTextLayout layout(text, QFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();

    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // Glyph 0 is a font's "missing glyph" box; characters no font has come as boxes without a font.
        const QRawFont font = run.rawFont();
        if (!font.isValid() || run.glyphIndexes().contains(0))
            QFAIL(qPrintable(u"missing glyphs in \"%1\" (font: %2)"_s.arg(text, font.isValid() ? font.familyName() : u"none"_s)));
    }
}

QTEST_MAIN(tst_CatalogueFonts)
#include "tst_CatalogueFonts.moc"
