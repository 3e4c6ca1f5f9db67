#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

// The window icon is the installed desktop icon, compiled into the library at this path.
static const QString iconPath = QStringLiteral(":/icons/cinecue.svg");

class tst_ApplicationIcon : public QObject
{
    Q_OBJECT

private slots:
    void isInTheResources();
    void rendersLegiblyAtEverySize_data();
    void rendersLegiblyAtEverySize();
};

void tst_ApplicationIcon::isInTheResources()
{
    QFile file(iconPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<svg"));
}

void tst_ApplicationIcon::rendersLegiblyAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 24, 32, 48, 64, 128, 256, 512 })
        QTest::addRow("%d", size) << size;
}

// Through QIcon, as the window and the desktop draw it: rounded transparent corners, a dark square, and
// the upper white caption line across the middle, even at 16 pixels.
void tst_ApplicationIcon::rendersLegiblyAtEverySize()
{
    QFETCH(int, size);
    const QIcon icon(iconPath);
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));

    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    const QColor background = image.pixelColor(size / 2, int(size * 0.53));
    QCOMPARE(background.alpha(), 255);
    QVERIFY2(background.lightness() < 60, qPrintable(background.name()));
    const QColor caption = image.pixelColor(size / 2, int(size * 0.64));
    QVERIFY2(caption.lightness() > 200, qPrintable(caption.name()));
}

QTEST_MAIN(tst_ApplicationIcon)
#include "tst_ApplicationIcon.moc"
