/*
 * Checks three static helpers of TextLayout on their own: the horizontal gap from a point to a
 * frame, the index of the frame nearest a point, and how a label's text is laid out from the top
 * of its frame. The first two are table-driven, where each _data slot adds named rows and the slot
 * of the same name fetches them and compares one result per row. The label test reuses one
 * TextArea and resets its frame before each call, because topAlignLabel rewrites the frame in
 * place.
 */
#include <QtTest>

#include "player/TextLayout.h"

class tst_TextLayout : public QObject
{
    Q_OBJECT

private slots:
    void horizontalDistance_data();
    void horizontalDistance();
    void closestView_data();
    void closestView();
    void topAlignLabel();
};

void tst_TextLayout::horizontalDistance_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("distance");
    // The frame spans x from 100 to 150.
    QTest::newRow("left of it") << QPointF(80, 0) << 20.0;
    // Only x counts, and the expected value is how far the point lies outside 100 to 150: 80 gives
    // 100 - 80 = 20, and 175 gives 175 - 150 = 25.
    QTest::newRow("right of it") << QPointF(175, 0) << 25.0;
    QTest::newRow("inside") << QPointF(120, 0) << 0.0;
    QTest::newRow("on the left edge") << QPointF(100, 0) << 0.0;
    QTest::newRow("on the right edge") << QPointF(150, 0) << 0.0;
    // The y of -500 lies far from the frame's 40 to 50, yet the distance is 0, so the vertical
    // position is ignored.
    QTest::newRow("far above, over it") << QPointF(125, -500) << 0.0;
}

void tst_TextLayout::horizontalDistance()
{
    QFETCH(QPointF, point);
    QFETCH(double, distance);
    // The frame (100, 40, 50, 10) spans x from 100 to 150, and both edges count as touching, so
    // they give 0 rather than a gap.
    QCOMPARE(TextLayout::horizontalDistanceToViewClosestEdge(QRectF(100, 40, 50, 10), point), distance);
}

void tst_TextLayout::closestView_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("index");
    // Frames at 0-40, 100-140, 100-140 (a twin), 200-240.
    QTest::newRow("inside the first") << 10.0 << 0;
    // 71 is 31 past the first frame's right edge at 40 and 29 short of the second frame's left
    // edge at 100, so the second frame is nearer.
    QTest::newRow("nearer the second") << 71.0 << 1;
    // 70 is 30 from both frames, and the expected index 0 shows that a tie keeps the earlier
    // frame.
    QTest::newRow("tie goes to the earlier") << 70.0 << 0;
    // 120 lies inside both identical frames, 1 and 2, and the lower index is expected.
    QTest::newRow("twins: the earlier") << 120.0 << 1;
    // 170 is 30 from the twins' right edge at 140 and 30 from the last frame's left edge at 200,
    // and the first of the tied frames, index 1, is expected.
    QTest::newRow("tie between second and last") << 170.0 << 1;
    // Past every frame, the last frame is the nearest and is returned.
    QTest::newRow("beyond the last") << 900.0 << 3;
}

void tst_TextLayout::closestView()
{
    QFETCH(double, x);
    QFETCH(int, index);
    const QList<QRectF> frames{QRectF(0, 0, 40, 40), QRectF(100, 0, 40, 40), QRectF(100, 0, 40, 40),
                               QRectF(200, 0, 40, 40)};
    // The point's y of 20 lies inside every frame, so the vertical position never separates them.
    QCOMPARE(TextLayout::getClosestView(frames, QPointF(x, 20)), qsizetype(index));
    // An empty list gives -1, and this is checked again with every row's x.
    QCOMPARE(TextLayout::getClosestView({}, QPointF(x, 20)), qsizetype(-1));
}

void tst_TextLayout::topAlignLabel()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    // The label starts with the text "designed", which the call is expected to replace with the
    // laid-out line.
    TextLayout::TextArea label{QRectF(10, 30, 300, 200), QStringLiteral("designed"), font};
    const QString line = QStringLiteral("One short line");
    // The maximum height is 200 and the margin 0. The label keeps its top-left and width, takes
    // the new text, is centred horizontally with numberOfLines 0, and shrinks to one line, which
    // at a 20-pixel font is at least 20 and under 40.
    TextLayout::topAlignLabel(label, line, 200, 0);
    QCOMPARE(label.text, line);
    QCOMPARE(label.alignment, Qt::AlignHCenter);
    QCOMPARE(label.numberOfLines, 0);
    // This one-line height is the unit that the later checks multiply.
    const double lineHeight = label.frame.height();
    QVERIFY(lineHeight >= 20 && lineHeight < 40);
    QCOMPARE(label.frame.topLeft(), QPointF(10, 30));
    QCOMPARE(label.frame.width(), 300.0);

    // A line break in the text starts a new line.
    label.frame = QRectF(10, 30, 300, 200);
    TextLayout::topAlignLabel(label, QStringLiteral("One\nTwo"), 200, 0);
    // Two lines give exactly twice the one-line height.
    QCOMPARE(label.frame.height(), 2 * lineHeight);

    // Wrapped over several lines, lower by the margin, still the full width.
    const QString longText = QStringLiteral("A rather long cue that cannot fit on one line of this narrow area");
    label.frame = QRectF(10, 30, 300, 200);
    // A margin of 50 moves the top from 30 down to 80, while the width stays 300.
    TextLayout::topAlignLabel(label, longText, 200, 50);
    QCOMPARE(label.frame.y(), 80.0);
    QCOMPARE(label.frame.width(), 300.0);
    QVERIFY(label.frame.height() >= 2 * lineHeight);

    // Cut off at the maximum height.
    label.frame = QRectF(10, 30, 300, 200);
    // Four copies of the long text need more than 60 pixels, so the height is clamped to exactly
    // the maximum of 60.
    TextLayout::topAlignLabel(label, longText + longText + longText + longText, 60, 0);
    QCOMPARE(label.frame.height(), 60.0);
}

QTEST_MAIN(tst_TextLayout)
#include "tst_TextLayout.moc"
