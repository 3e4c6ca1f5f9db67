// The intro's animated title: when each letter is written, the move to the final size and place,
// the slow zoom, and the step "begin" once that zoom has finished. Time is stepped, never waited for.
#include <QSignalSpy>
#include <QtTest>

#include "app/IntroController.h"
#include "app/TitleAnimation.h"
#include "app/TitleAnimationListener.h"
#include "support/ManualTimeSource.h"

namespace {
class RecordingDelegate : public TitleAnimationListener
{
public:
    void hideSubImageView() override { ++hidden; }
    void performSegueWithIdentifier(const QString &identifier, QObject *sender) override
    {
        segues.append(identifier);
        senders.append(sender);
    }

    int hidden = 0;
    QStringList segues;
    QList<QObject *> senders;
};

/** Equal up to the rounding of instants some thousand seconds from the clock's origin. */
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

/** Steps the clock to `seconds` after `start`, fires what has come due, and draws a frame. */
void stepTo(ManualTimeSource &time, double start, double seconds, TitleAnimation &view)
{
    time.current = start + seconds;
    for (const auto &timer : std::as_const(time.timers)) {
        if (timer && timer->active && timer->interval <= qRound(seconds * 1000))
            timer->fire();
    }
    view.advance();
}
} // namespace

class tst_IntroTitle : public QObject
{
    Q_OBJECT

private slots:
    void theTitleArtworkFitsItsBoxes()
    {
        const TitleLetterPaths paths;
        const QList<QPainterPath> letters = paths.letterPaths();
        QCOMPARE(letters.size(), 7); // C i n e c u e
        QRectF whole;
        for (const QPainterPath &letter : letters)
            whole |= letter.boundingRect();
        const QRectF firstThree = letters[0].boundingRect() | letters[1].boundingRect() | letters[2].boundingRect();
        // Strokes are 8 wide: half of that lies outside each outline.
        QVERIFY(QRectF(0, 0, 285, 152).contains(firstThree.adjusted(-4, -4, 4, 4)));
        QVERIFY(QRectF(0, 0, 1181, 149).contains(whole.adjusted(-4, -4, 4, 4)));
        // The title spans its design width, so that it fills the screen's width at its final scale.
        QVERIFY(whole.right() + 4 > 1170);

        const QList<TitleLetterPaths::LetterLayer> layers = paths.letterLayers();
        QCOMPARE(layers.size(), letters.size());
        for (qsizetype k = 0; k < layers.size(); ++k) {
            QCOMPARE(layers[k].path, letters[k]);
            QCOMPARE(layers[k].strokeEnd, 0.0);
            QCOMPARE(layers[k].strokeColor, QColor(Qt::white));
            QCOMPARE(layers[k].lineWidth, 8.0);
            QCOMPARE(layers[k].fillColor.alpha(), 0);
        }
    }

    void lettersAreWrittenOneAfterAnother()
    {
        ManualTimeSource time;
        TitleAnimation view(&time);
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        const double start = time.now();
        view.drawRect(390, 844, true);

        // The first three letters stand complete at once; the others wait for their turn.
        QCOMPARE(view.strokeEnds(), (QList<double>{1, 1, 1, 0, 0, 0, 0}));
        QCOMPARE(delegate.hidden, 1);
        QCOMPARE(view.animations().size(), 4);
        for (int k = 3; k < 7; ++k) {
            const TitleAnimation::Animation &animation = view.animations().at(k - 3);
            QCOMPARE(animation.key, QStringLiteral("line"));
            QCOMPARE(animation.letter, k);
            QCOMPARE(animation.beginTime, start + k * 0.15);
            QCOMPARE(animation.duration, 0.5);
            QCOMPARE(animation.toValue.toDouble(), 1.0);
        }

        stepTo(time, start, 0.45, view); // letter 3 begins
        QCOMPARE(view.strokeEnds().at(3), 0.0);
        stepTo(time, start, 0.70, view);
        QCOMPARE(view.strokeEnds().at(3), 0.5);
        QCOMPARE(view.strokeEnds().at(4), 0.2); // began at 0.6
        QCOMPARE(view.strokeEnds().at(6), 0.0); // begins at 0.9
        stepTo(time, start, 0.95, view);
        QCOMPARE(view.strokeEnds().at(3), 1.0);
        QVERIFY(near(view.strokeEnds().at(6), 0.1));
        stepTo(time, start, 1.4, view); // the last letter is complete 0.5 s after its begin
        QCOMPARE(view.strokeEnds(), (QList<double>{1, 1, 1, 1, 1, 1, 1}));
    }

    void theSlowZoomFollowsTheMoveAndEndsInBegin()
    {
        ManualTimeSource time;
        TitleAnimation view(&time);
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        const double start = time.now();
        view.drawRect(375, 667, true);
        const double u = 335.0 / 1181;

        const TitleAnimation::Animation &zoom = view.titleAnimations().at(2);
        QCOMPARE(zoom.key, QStringLiteral("slightZoom"));
        QCOMPARE(zoom.keyPath, QStringLiteral("transform.scale"));
        QCOMPARE(zoom.beginTime, start + 7 * 0.15);
        QCOMPARE(zoom.duration, 2.0);
        QCOMPARE(view.slightZoomEnd(), start + 3.05);

        QCOMPARE(view.scale(), 1.0);
        stepTo(time, start, 0.5, view);
        QVERIFY(view.scale() < 1 && view.scale() > u);
        stepTo(time, start, 1.0, view); // scaled to the final size in one second
        QCOMPARE(view.scale(), u);
        stepTo(time, start, 1.05, view);
        QCOMPARE(view.scale(), u);
        stepTo(time, start, 2.05, view); // halfway through the slow zoom
        QVERIFY(near(view.scale(), u * 1.005));
        QVERIFY(delegate.segues.isEmpty());
        QVERIFY(view.animating());

        // Nothing moves on before the zoom has finished, however often a timer or a frame comes.
        stepTo(time, start, 3.049, view);
        QVERIFY(delegate.segues.isEmpty());
        stepTo(time, start, 3.05, view);
        QCOMPARE(delegate.segues, QStringList{QStringLiteral("begin")});
        QCOMPARE(delegate.senders.value(0), &view);
        QVERIFY(near(view.scale(), u * 1.01));
        QVERIFY(!view.animating());

        stepTo(time, start, 10, view);
        QCOMPARE(delegate.segues.size(), 1); // once
        QVERIFY(near(view.scale(), u * 1.01)); // kept at its end value
    }

    void theZoomsEndIsNoticedWithoutFrames()
    {
        // No frame is drawn (a hidden window, say): the timer alone brings "begin", never early.
        ManualTimeSource time;
        TitleAnimation view(&time);
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        view.drawRect(390, 844, true);
        QCOMPARE(time.timers.size(), 1);
        ManualTimer *timer = time.timers.constFirst();
        QVERIFY(timer->active);
        QCOMPARE(timer->interval, 3050);

        time.advance(3.0); // a timer that fires early finds the zoom still running and waits for the rest
        timer->fire();
        QVERIFY(delegate.segues.isEmpty());
        QVERIFY(timer->active);
        QCOMPARE(timer->interval, 50);
        time.advance(0.05);
        timer->fire();
        QCOMPARE(delegate.segues, QStringList{QStringLiteral("begin")});
        QVERIFY(!timer->active);
    }

    void finalSizeAndPlace_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("left");

        QTest::newRow("phone upright") << 375.0 << 667.0 << true << 335 / 1181.0 << 20.0;
        QTest::newRow("phone in landscape") << 667.0 << 375.0 << false << 500.25 / 1181 << 83.375;
        QTest::newRow("desktop window 390 x 844") << 390.0 << 844.0 << true << 350 / 1181.0 << 20.0;
        QTest::newRow("tablet in landscape") << 1024.0 << 768.0 << false << 768 / 1181.0 << 128.0;
    }
    void finalSizeAndPlace()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, portrait);
        QFETCH(double, scale);
        QFETCH(double, left);

        ManualTimeSource time;
        TitleAnimation view(&time);
        const double start = time.now();
        view.drawRect(width, height, portrait);

        // At first the first three letters, at design size, are centred in the view.
        QCOMPARE(view.translation(), QPointF((width - 285) / 2, (height - 152) / 2));
        QCOMPARE(view.position(), QPointF(0, 0));

        QVERIFY(near(view.finalScale(), scale));
        stepTo(time, start, 1.0, view);
        const QPointF origin = view.translation() + view.position();
        QVERIFY(near(origin.x(), left));
        QVERIFY(near(origin.y(), (height - scale * 149) / 2)); // centred vertically
        QVERIFY(near(view.scale(), scale));
        if (portrait) // within the margins: 20 points each side
            QVERIFY(near(origin.x() + scale * 1181, width - 20));
    }

    void theTitleStaysInItsBandThroughout_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("portrait");
        QTest::newRow("phone") << QSizeF(390, 844) << true;
        QTest::newRow("phone on its side") << QSizeF(844, 390) << false;
        QTest::newRow("desktop") << QSizeF(1280, 1000) << false;
        QTest::newRow("large screen") << QSizeF(2560, 1440) << false;
    }

    // The screen draws the title through a layer as large as this band: any stroke outside it,
    // at any instant, would be cut off.
    void theTitleStaysInItsBandThroughout()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, portrait);
        ManualTimeSource time;
        TitleAnimation view(&time);
        QVERIFY(view.extent().isEmpty());
        const double start = time.now();
        view.drawRect(size.width(), size.height(), portrait);
        const QRectF band = view.extent();
        QCOMPARE(band.left(), 0.0);
        QCOMPARE(band.width(), size.width());
        QVERIFY(band.top() >= 0 && band.bottom() <= size.height());
        QVERIFY2(band.height() < size.height() / 2, "the band is a strip of the screen, not the screen");

        QRectF letters;
        for (const TitleLetterPaths::LetterLayer &layer : view.titleLayer())
            letters |= layer.path.boundingRect();
        const double halfStroke = view.lineWidth() / 2;
        for (double t = 0; t <= 3.2; t += 0.02) {
            stepTo(time, start, t, view);
            const double top = view.translation().y() + view.position().y();
            const double strokesTop = top + view.scale() * (letters.top() - halfStroke);
            const double strokesBottom = top + view.scale() * (letters.bottom() + halfStroke);
            QVERIFY2(strokesTop >= band.top() && strokesBottom <= band.bottom(),
                     qPrintable(QStringLiteral("at %1 s the strokes span %2..%3, the band %4..%5")
                                    .arg(t).arg(strokesTop).arg(strokesBottom).arg(band.top()).arg(band.bottom())));
        }
    }

    void aSecondDrawingChangesNothing()
    {
        ManualTimeSource time;
        TitleAnimation view(&time);
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        const double start = time.now();
        view.drawRect(390, 844, true);
        QSignalSpy letters(&view, &TitleAnimation::lettersChanged);
        stepTo(time, start, 0.7, view);
        const QList<double> ends = view.strokeEnds();

        view.drawRect(844, 390, false); // a new size, later
        QCOMPARE(view.titleLayer().size(), 7);
        QCOMPARE(view.animations().size(), 4);
        QCOMPARE(view.translation(), QPointF((390 - 285) / 2.0, (844 - 152) / 2.0));
        QVERIFY(near(view.finalScale(), 350 / 1181.0));
        QCOMPARE(view.strokeEnds(), ends);
        QCOMPARE(letters.count(), 0);
        QCOMPARE(delegate.hidden, 1);
        QCOMPARE(time.timers.size(), 1);
        stepTo(time, start, 3.05, view);
        QCOMPARE(delegate.segues.size(), 1);
    }

    void withoutADelegateTheTitleStillRunsButNothingNavigates()
    {
        ManualTimeSource time;
        IntroController intro(&time); // its view has not loaded: the title view has no delegate
        QSignalSpy segues(&intro, &IntroController::segueRequested);
        TitleAnimation &view = *intro.subtitleView();
        const double start = time.now();
        view.drawRect(390, 844, true);
        stepTo(time, start, 1.4, view);
        QCOMPARE(view.strokeEnds().at(6), 1.0);
        stepTo(time, start, 5, view);
        QVERIFY(!view.animating());
        QVERIFY(!intro.subImageHidden());
        QCOMPARE(segues.count(), 0);
    }

    void theIntroHidesItsPictureAndMovesOnByBegin()
    {
        ManualTimeSource time;
        IntroController intro(&time);
        QSignalSpy hidden(&intro, &IntroController::subImageHiddenChanged);
        QSignalSpy segues(&intro, &IntroController::segueRequested);
        intro.viewDidLoad();
        QCOMPARE(intro.subtitleView()->delegate(), &intro);
        QVERIFY(!intro.subImageHidden());

        TitleAnimation &view = *intro.subtitleView();
        const double start = time.now();
        view.drawRect(390, 844, true);
        QVERIFY(intro.subImageHidden());
        QCOMPARE(hidden.count(), 1);

        stepTo(time, start, 3.0, view);
        QCOMPARE(segues.count(), 0);
        stepTo(time, start, 3.05, view);
        QCOMPARE(segues.count(), 1);
        QCOMPARE(segues.at(0).at(0).toString(), QStringLiteral("begin"));
    }

    void anInterruptedZoomGoesNowhere()
    {
        ManualTimeSource time;
        TitleAnimation view(&time);
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        const double start = time.now();
        view.drawRect(390, 844, true);
        stepTo(time, start, 2, view);
        view.animationDidStop(false);
        stepTo(time, start, 5, view);
        QVERIFY(delegate.segues.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_IntroTitle)
#include "tst_IntroTitle.moc"
