#include <QDir>
#include <QImage>
#include <QSet>
#include <QtTest>

#include "model/Language.h"

using namespace Qt::StringLiterals;

/** The flag pictures compiled into the app: one under each name of the flag table, and no other. */
class tst_FlagPictures : public QObject
{
    Q_OBJECT

    /** The size the build draws them at (cmake/FlagPictures.cmake): 4:3. */
    static constexpr QSize pictureSize{96, 72};

private slots:
    void everyFlagOfTheTableIsAPicture_data();
    void everyFlagOfTheTableIsAPicture();
    void thePicturesAreExactlyTheTablesNames();
    void theChineseEnglishPairShowsBothFlags();
};

void tst_FlagPictures::everyFlagOfTheTableIsAPicture_data()
{
    QTest::addColumn<QString>("name");
    const QHash<QString, QString> &table = Language::languageImages();
    QCOMPARE(table.size(), 32);
    QStringList names = QSet<QString>(table.cbegin(), table.cend()).values();
    names.sort();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_FlagPictures::everyFlagOfTheTableIsAPicture()
{
    QFETCH(QString, name);
    // The address QML gives an Image (Theme.flagSource): qrc:/flags/<name>.
    const QImage image(u":/flags/"_s + name);
    QVERIFY2(!image.isNull(), qPrintable(name + u" is not a picture in :/flags"_s));
    QCOMPARE(image.size(), pictureSize);

    // Drawn, not blank: a good share of opaque pixels and more than one colour.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (qAlpha(pixel) == 255)
                ++opaque;
            if (colours.size() < 8)
                colours.insert(pixel);
        }
    }
    QVERIFY2(opaque >= argb.width() * argb.height() / 4, qPrintable(u"%1 opaque pixels"_s.arg(opaque)));
    QVERIFY(colours.size() >= 2);
}

void tst_FlagPictures::thePicturesAreExactlyTheTablesNames()
{
    const QHash<QString, QString> &table = Language::languageImages();
    const QSet<QString> expected(table.cbegin(), table.cend());
    const QStringList present = QDir(u":/flags"_s).entryList(QDir::Files);
    QCOMPARE(QSet<QString>(present.cbegin(), present.cend()), expected);
    QCOMPARE(expected.size(), 31); // "zht" and "chi" share China.png
}

void tst_FlagPictures::theChineseEnglishPairShowsBothFlags()
{
    // China's red above the diagonal, the Union Flag's blue below it: a renderer that drops a shape
    // or a clip shows one flag alone.
    const QImage image(u":/flags/ChinaUK.png"_s);
    const QColor upperLeft = image.pixelColor(30, 20);
    const QColor lowerRight = image.pixelColor(image.width() - 3, image.height() - 15);
    QVERIFY2(upperLeft.red() > 180 && upperLeft.green() < 80 && upperLeft.blue() < 60, qPrintable(upperLeft.name()));
    QVERIFY2(lowerRight.blue() > 80 && lowerRight.red() < 60, qPrintable(lowerRight.name()));
}

QTEST_MAIN(tst_FlagPictures)
#include "tst_FlagPictures.moc"
