/*
 * Tests a CueAligner that places subtitle cues against per-frame speech detection from the audio.
 * film builds a seeded list of cues, and heard turns those cues into the frames a detector would
 * report for a given offset, ratio and share of wrong frames. Each end-to-end test builds an
 * aligner from cues, feeds frames through addFrames (optionally with sound levels), calls search
 * and then judges the result with passes. Rows that must not lock accept either no placement or
 * one that fails passes. The later slots call the static stages on their own (detrendedBins,
 * onsetBins, peakPlaces, spreadOf, best) with small hand-traced inputs.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "listening/CueAligner.h"

namespace {

/** A made-up film: lines of dialogue with short pauses and now and then a long quiet stretch. */
QList<Cue> film(quint32 seed, double seconds = 3600)
{
    // Seeded, so every call with the same seed gives the same cues; film(7) is rebuilt in several
    // tests and must match.
    QRandomGenerator random(seed);
    QList<Cue> cues;
    // The first cue starts 30 s in, so the row with offset 5.0 begins in silence before any
    // dialogue.
    double t = 30;
    while (t < seconds) {
        Cue cue;
        cue.text = QString(int(random.bounded(10, 60)), u'a');
        cue.startSeconds = t;
        // Length is 10 to 59 characters; for example 28 characters last 0.8 + 2 = 2.8 s.
        cue.endSeconds = t + std::min(7.0, 0.8 + cue.text.size() / 14.0);
        cues.append(cue);
        // About 8 gaps in 100 are long quiet stretches of 8 to 38 s; the rest are 0.2 to 3.2 s.
        t = cue.endSeconds + (random.bounded(100) < 8 ? 8 + random.bounded(30.0) : 0.2 + random.bounded(3.0));
    }
    return cues;
}

/**
 * What a detector would give while `cues` play from subtitle time `offset` at `ratio` subtitle seconds
 * per film second: speech from a little after each cue's start for about as long as its text takes
 * to say, with a share `flips` of the frames wrong.
 */
std::vector<float> heard(const QList<Cue> &cues, double offset, double ratio, double seconds, double flips,
                         quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<float> frames(std::size_t(seconds * CueAligner::framesPerSecond), 0.0f);
    for (const Cue &cue : cues) {
        // Speech starts 0 to 0.25 s after the cue and lasts text length / 15 scaled by 0.8 to 1.2.
        // For example, 30 characters give 1.6 to 2.4 s.
        const double lag = random.bounded(0.25);
        const double spoken = cue.text.size() / 15.0 * (0.8 + random.bounded(0.4));
        // Subtitle time maps to film time as (t - offset) / ratio. For example, a cue at 1030 s
        // with offset 1000 and ratio 1 is heard about 30 s in. Cues falling outside 0 to `seconds`
        // are dropped by the clamps below.
        const double from = (cue.startSeconds + lag - offset) / ratio, to = from + spoken / ratio;
        for (double t = std::max(0.0, from); t < std::min(to, seconds); t += 0.01)
            frames[std::size_t(t * CueAligner::framesPerSecond)] = 1;
    }
    // Each frame is inverted with probability `flips`, so noise turns silence into speech as often
    // as speech into silence.
    for (float &frame : frames) {
        if (random.generateDouble() < flips)
            frame = 1 - frame;
    }
    return frames;
}

double ratioOf(FrameRateCorrection::Kind kind)
{
    // Subtitle seconds per film second is the reciprocal of the correction's factor.
    return 1 / FrameRateCorrection::factor(kind);
}

} // namespace

class tst_CueAligner : public QObject
{
    Q_OBJECT

private slots:
    void findsThePlacement_data();
    void findsThePlacement();
    void doesNotLock_data();
    void doesNotLock();
    void waitsForEnoughAudio();
    void unspokenCuesAreLeftOut();
    void searchesNearWhereThePlayerBelievesTheFilmIs_data();
    void searchesNearWhereThePlayerBelievesTheFilmIs();

    // The stages of a search.
    void onsetsFindTheDialogueAmongBackgroundVoices();
    void detrendedBins_data();
    void detrendedBins();
    void onsetBins_data();
    void onsetBins();
    void peakPlaces_data();
    void peakPlaces();
    void spreadIgnoresOutliers();
    void theBestPlacementsMarginIsOverAnotherPlace();
};

void tst_CueAligner::findsThePlacement_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("correction");
    QTest::addColumn<double>("flips");

    QTest::newRow("near the start") << 20.0 << int(FrameRateCorrection::None) << 0.0;
    QTest::newRow("in the middle") << 1834.56 << int(FrameRateCorrection::None) << 0.0;
    QTest::newRow("starting before the first cue") << 5.0 << int(FrameRateCorrection::None) << 0.0;
    QTest::newRow("23.976 -> 25") << 1200.0 << int(FrameRateCorrection::Ntsc_25) << 0.0;
    QTest::newRow("25 -> 23.976") << 2400.0 << int(FrameRateCorrection::_25_Ntsc) << 0.0;
    QTest::newRow("24 -> 25") << 700.0 << int(FrameRateCorrection::_24_25) << 0.0;
    QTest::newRow("25 -> 24") << 3000.5 << int(FrameRateCorrection::_25_24) << 0.0;
    QTest::newRow("23.976 -> 24") << 900.0 << int(FrameRateCorrection::Ntsc_24) << 0.0;
    QTest::newRow("24 -> 23.976") << 1500.0 << int(FrameRateCorrection::_24_Ntsc) << 0.0;
    QTest::newRow("a fifth of the frames wrong") << 2222.2 << int(FrameRateCorrection::None) << 0.2;
    QTest::newRow("a fifth wrong, 25 -> 24") << 333.3 << int(FrameRateCorrection::_25_24) << 0.2;
}

void tst_CueAligner::findsThePlacement()
{
    QFETCH(double, offset);
    QFETCH(int, correction);
    QFETCH(double, flips);
    // The correction travels through the data table as an int and is cast back to its Kind here.
    const auto kind = FrameRateCorrection::Kind(correction);
    const QList<Cue> cues = film(7);
    CueAligner aligner(cues);
    // Ninety seconds of audio from the same cues the aligner holds, with a different seed for lags
    // and flips.
    const std::vector<float> frames = heard(cues, offset, ratioOf(kind), 90, flips, 11);
    aligner.addFrames(frames.data(), qsizetype(frames.size()));

    // search may return nothing, so the placement is checked before it is dereferenced.
    const auto placement = aligner.search();
    QVERIFY(placement);
    QVERIFY2(aligner.passes(*placement), qPrintable(QStringLiteral("margin %1").arg(placement->margin)));
    QVERIFY2(std::abs(placement->offset - offset) <= 0.3, qPrintable(QString::number(placement->offset)));
    // Ratios a tenth of a percent apart cannot be told apart over a minute.
    QVERIFY2(std::abs(placement->ratio / ratioOf(kind) - 1) <= 0.002,
             qPrintable(FrameRateCorrection::title(placement->correction)));
}

void tst_CueAligner::doesNotLock_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("silence") << 0;
    QTest::newRow("speech all the time") << 1;
    QTest::newRow("random speech") << 2;
    QTest::newRow("another film") << 3;
}

void tst_CueAligner::doesNotLock()
{
    QFETCH(int, what);
    CueAligner aligner(film(7));
    // Only row 1 starts at all speech; rows 0 and 2 start from silence, and row 2 then overwrites
    // it.
    std::vector<float> frames(60 * CueAligner::framesPerSecond, what == 1 ? 1.0f : 0.0f);
    if (what == 2) {
        QRandomGenerator random(3);
        for (float &frame : frames)
            frame = random.bounded(100) < 40 ? 1.0f : 0.0f;
    } else if (what == 3) {
        // Speech from a different seeded film, so its pauses follow another pattern.
        frames = heard(film(8), 1000, 1, 60, 0, 5);
    }
    aligner.addFrames(frames.data(), qsizetype(frames.size()));
    const auto placement = aligner.search();
    QVERIFY(!placement || !aligner.passes(*placement));
}

void tst_CueAligner::waitsForEnoughAudio()
{
    const QList<Cue> cues = film(7);
    CueAligner aligner(cues);
    const std::vector<float> frames = heard(cues, 1000, 1, 60, 0, 11);
    // 100 frames short of the aligner's minimum amount of audio.
    const qsizetype few = qsizetype(aligner.thresholds().minSeconds * CueAligner::framesPerSecond) - 100;
    aligner.addFrames(frames.data(), few);
    const auto early = aligner.search();
    QVERIFY(!early || !aligner.passes(*early));
    // addFrames appends to what was given before, so the second search sees all 60 s.
    aligner.addFrames(frames.data() + few, qsizetype(frames.size()) - few);
    const auto later = aligner.search();
    QVERIFY(later && aligner.passes(*later));
}

void tst_CueAligner::unspokenCuesAreLeftOut()
{
    // A film whose every other cue names a sound: heard speech follows the spoken cues only.
    QList<Cue> cues = film(9);
    QList<Cue> spoken;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        // Odd cues alternate: i % 4 == 1 gets a bracketed sound and i % 4 == 3 gets a music line.
        // Even cues stay spoken.
        if (i % 2)
            cues[i].text = i % 4 == 1 ? QStringLiteral("[door slams]") : QStringLiteral("\u266a la la la \u266a");
        else
            spoken.append(cues[i]);
    }
    // The aligner still gets every cue; only `spoken` is heard.
    CueAligner aligner(cues);
    const std::vector<float> frames = heard(spoken, 1500, 1, 60, 0, 2);
    aligner.addFrames(frames.data(), qsizetype(frames.size()));
    const auto placement = aligner.search();
    QVERIFY(placement && aligner.passes(*placement));
    QVERIFY(std::abs(placement->offset - 1500) <= 0.3);
}

void tst_CueAligner::searchesNearWhereThePlayerBelievesTheFilmIs_data()
{
    QTest::addColumn<double>("believed");
    QTest::newRow("on time") << 1000.0;
    QTest::newRow("the film paused for two minutes") << 1120.0;
    QTest::newRow("twenty minutes off: the whole film") << 2200.0;
}

void tst_CueAligner::searchesNearWhereThePlayerBelievesTheFilmIs()
{
    QFETCH(double, believed);
    const QList<Cue> cues = film(7);
    // Only 30 s of audio with a tenth of the frames wrong, which is harder than the 90 s used
    // above.
    const std::vector<float> frames = heard(cues, 1000, 1, 30, 0.1, 4);
    CueAligner aligner(cues, believed);
    // Giving a believed position must make the aligner ready to lock sooner than without one.
    QVERIFY(aligner.lockableAfter() < CueAligner(cues).lockableAfter());
    aligner.addFrames(frames.data(), qsizetype(frames.size()));
    const auto placement = aligner.search();
    QVERIFY(placement && aligner.passes(*placement));
    QVERIFY2(std::abs(placement->offset - 1000) <= 0.3, qPrintable(QString::number(placement->offset)));
    // Only the 2200 row is more than 180 s off; there the lock must report it came from searching
    // the whole film.
    if (std::abs(believed - 1000) > 180)
        QCOMPARE(placement->reach, CueAligner::Reach::WholeFilm);

    // Another film's speech locks nowhere, near or far.
    CueAligner other(cues, believed);
    // Film 8 heard at the same offset 1000 must not pass, near the believed position or elsewhere.
    const std::vector<float> otherFrames = heard(film(8), 1000, 1, 60, 0, 4);
    other.addFrames(otherFrames.data(), qsizetype(otherFrames.size()));
    const auto wrong = other.search();
    QVERIFY(!wrong || !other.passes(*wrong));
}

void tst_CueAligner::onsetsFindTheDialogueAmongBackgroundVoices()
{
    // Voices in the background fill every pause, so the detector hears speech all along; only the
    // sound level tells where the dialogue, 12 dB louder, starts.
    const QList<Cue> cues = film(7);
    const std::vector<float> dialogue = heard(cues, 1000, 1, 40, 0, 11);
    // Every frame is marked as speech, so the frames alone carry nothing.
    const std::vector<float> frames(dialogue.size(), 1.0f);
    QRandomGenerator random(5);
    std::vector<float> levels;
    for (float spoken : dialogue)
        levels.push_back(float((spoken > 0 ? 70 : 58) + random.bounded(3.0)));

    // Fed frames without levels, this aligner must not lock.
    CueAligner deaf(cues);
    deaf.addFrames(frames.data(), qsizetype(frames.size()));
    const auto guess = deaf.search();
    QVERIFY(!guess || !deaf.passes(*guess));

    CueAligner aligner(cues);
    aligner.addFrames(frames.data(), qsizetype(frames.size()), levels.data());
    const auto placement = aligner.search();
    QVERIFY(placement);
    QVERIFY2(aligner.passes(*placement), qPrintable(QStringLiteral("margin %1").arg(placement->margin)));
    // Without changes of activity the placement is the onsets' tenth of a second, not refined.
    QVERIFY2(std::abs(placement->offset - 1000) <= 0.5, qPrintable(QString::number(placement->offset)));
    QVERIFY2(std::abs(placement->ratio - 1) <= 0.002, qPrintable(FrameRateCorrection::title(placement->correction)));
}

void tst_CueAligner::detrendedBins_data()
{
    QTest::addColumn<std::vector<float>>("frames");
    QTest::addColumn<int>("framesPerBin");
    QTest::addColumn<int>("trendBins");
    QTest::addColumn<std::vector<double>>("bins");

    QTest::newRow("steady: nothing stands out") << std::vector<float>(8, 0.5f) << 2 << 1 << std::vector<double>(4, 0.0);
    // Pairs average to 0.5, 1 and 0, and the seventh frame is dropped. With no trend bins each bin
    // has only itself to subtract, leaving 0.
    QTest::newRow("frames averaged into bins, a trailing part left out")
        << std::vector<float>{1, 0, 1, 1, 0, 0, 1} << 2 << 0 << std::vector<double>{0, 0, 0};
    QTest::newRow("a burst stands out of its neighbourhood")
        << std::vector<float>{0, 0, 1, 0, 0} << 1 << 1 << std::vector<double>{-0.0, -1.0 / 3, 2.0 / 3, -1.0 / 3, 0};
    QTest::newRow("a slow rise is removed")
        << std::vector<float>{0, 1, 2, 3} << 1 << 1 << std::vector<double>{-0.5, 0, 0, 0.5};
}

void tst_CueAligner::detrendedBins()
{
    QFETCH(std::vector<float>, frames);
    QFETCH(int, framesPerBin);
    QFETCH(int, trendBins);
    QFETCH(std::vector<double>, bins);
    const std::vector<double> result = CueAligner::detrendedBins(frames, std::size_t(framesPerBin), std::size_t(trendBins));
    QCOMPARE(result.size(), bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i)
        QVERIFY2(std::abs(result[i] - bins[i]) < 1e-6, qPrintable(QStringLiteral("bin %1: %2").arg(i).arg(result[i])));
}

void tst_CueAligner::onsetBins_data()
{
    QTest::addColumn<std::vector<float>>("levels");
    QTest::addColumn<int>("onsetBin");

    const auto stretch = [](std::vector<float> levels, std::size_t from, std::size_t to, float level) {
        std::fill(levels.begin() + std::ptrdiff_t(from), levels.begin() + std::ptrdiff_t(to), level);
        return levels;
    };
    const std::vector<float> quiet(300, 40.0f);
    // Ten levels per bin, so the rise at level 100 falls in bin 10.
    QTest::newRow("a voice out of quiet") << stretch(quiet, 100, 200, 70) << 10;
    QTest::newRow("a voice out of a voice 12 dB under it")
        << stretch(stretch(quiet, 50, 200, 58), 150, 200, 70) << 15;
    QTest::newRow("steady: no onset") << std::vector<float>(300, 50.0f) << -1;
    std::vector<float> swell;
    for (int i = 0; i < 300; ++i)
        swell.push_back(40 + i * 0.1f);
    QTest::newRow("a slow swell: no onset") << swell << -1;
}

void tst_CueAligner::onsetBins()
{
    QFETCH(std::vector<float>, levels);
    QFETCH(int, onsetBin);
    const std::vector<double> bins = CueAligner::onsetBins(levels, 10);
    // 300 levels in bins of 10 give 30 bins.
    QCOMPARE(bins.size(), levels.size() / 10);
    // A bin without an onset scores exactly ln 2 here.
    const double none = std::log(2.0);
    const auto strongest = std::max_element(bins.begin(), bins.end());
    if (onsetBin < 0) {
        QCOMPARE(*strongest, none);
        return;
    }
    // The bin where the voice starts, or the next: a rise holds for a third of a second.
    const int at = int(strongest - bins.begin());
    QVERIFY2(at == onsetBin || at == onsetBin + 1, qPrintable(QString::number(at)));
    QVERIFY(*strongest > none + 1);
    // Nothing before, beyond the spread of two bins: not the quiet, not the voice under the dialogue.
    for (int k = 0; k < onsetBin - 2; ++k)
        QCOMPARE(bins[std::size_t(k)], none);
}

void tst_CueAligner::peakPlaces_data()
{
    QTest::addColumn<std::vector<float>>("first");
    QTest::addColumn<std::vector<float>>("second");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<std::vector<std::size_t>>("places");

    //                              0    1    2    3    4    5    6    7    8    9   10   11
    const std::vector<float> two{0.1f, 0.9f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.6f, 0.1f, 0.1f, 0.1f};
    const std::vector<float> flat(12, 0.1f);
    // Indices 1 (0.9) and 8 (0.6) clear the 0.5 floor and come highest first.
    QTest::newRow("best first") << two << flat << 0 << 12 << std::vector<std::size_t>{1, 8};
    QTest::newRow("under the floor: none") << flat << flat << 0 << 12 << std::vector<std::size_t>{};
    // Starting at 4 leaves out the 0.9 at index 1.
    QTest::newRow("only within the stretch") << two << flat << 4 << 12 << std::vector<std::size_t>{8};
    // The second ratio peaks one bin beside the first's best: the same place.
    std::vector<float> beside = flat;
    beside[2] = 0.8f;
    beside[11] = 0.7f;
    // The second scan's 0.8 at 2 merges into the 0.9 at 1. Its 0.7 at 11 is kept, and places are
    // ordered by score across both scans: 0.9, 0.7, 0.6.
    QTest::newRow("peaks of all ratios, kept apart") << two << beside << 0 << 12 << std::vector<std::size_t>{1, 11, 8};
}

void tst_CueAligner::peakPlaces()
{
    QFETCH(std::vector<float>, first);
    QFETCH(std::vector<float>, second);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(std::vector<std::size_t>, places);
    const std::vector<CueAligner::Scan> scans{{FrameRateCorrection::None, 1, first},
                                              {FrameRateCorrection::_24_25, 25.0 / 24, second}};
    const std::vector<std::size_t> found = CueAligner::peakPlaces(scans, 0.5f, std::size_t(from), std::size_t(to), 2, 5);
    QCOMPARE(found, places);
}

void tst_CueAligner::spreadIgnoresOutliers()
{
    std::vector<float> scores;
    for (int i = 0; i < 4000; ++i)
        scores.push_back(i % 2 ? 0.1f : -0.1f);
    // Indices 0 and 400 are both even, so two -0.1 values become 0.99. That leaves 1998 at -0.1
    // and 2000 at 0.1, and the median is one of the two.
    scores[0] = scores[400] = 0.99f;
    const CueAligner::Spread spread = CueAligner::spreadOf({{FrameRateCorrection::None, 1, scores}});
    QVERIFY(std::abs(spread.median - 0.1) < 1e-6 || std::abs(spread.median + 0.1) < 1e-6);
    QVERIFY2(spread.deviation < 0.35, qPrintable(QString::number(spread.deviation)));
}

void tst_CueAligner::theBestPlacementsMarginIsOverAnotherPlace()
{
    CueAligner::Placement best, beside, elsewhere;
    best.offset = 100;
    best.score = 0.6;
    beside.offset = 101.5; // the same place, refined from another coarse peak
    beside.score = 0.59;
    elsewhere.offset = 140;
    elsewhere.score = 0.4;
    // The best comes last in the list, so it must be chosen by score. The expected margin 1.5
    // equals 0.6 over 0.4, the score 40 s away, whereas 0.6 over the 0.59 beside it would be about
    // 1.02.
    const CueAligner::Placement chosen = CueAligner::best({beside, elsewhere, best});
    QCOMPARE(chosen.offset, 100.0);
    QVERIFY(std::abs(chosen.margin - 1.5) < 1e-9);
}

QTEST_GUILESS_MAIN(tst_CueAligner)
#include "tst_CueAligner.moc"
