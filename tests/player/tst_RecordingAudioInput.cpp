// A recording heard in place of the microphone, at real time on the app's clock.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "support/ManualTimeSource.h"
#include "support/WavFile.h"
#include "player/RecordingAudioInput.h"

class tst_RecordingAudioInput : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    /** Two seconds at 16 kHz counting 0, 1, 2, ... so that each sample tells its place. */
    static QList<qint16> counting()
    {
        QList<qint16> samples(2 * AudioInput::sampleRate);
        for (qsizetype i = 0; i < samples.size(); ++i)
            samples[i] = qint16(i % 30000);
        return samples;
    }

    static QList<qint16> joined(const QSignalSpy &spy)
    {
        QList<qint16> all;
        for (const QList<QVariant> &call : spy)
            all += call.at(0).value<QList<qint16>>();
        return all;
    }

    static void fireFeeds(ManualTimeSource &time)
    {
        for (const auto &timer : std::as_const(time.timers))
            if (timer && timer->interval == RecordingAudioInput::feedInterval)
                timer->fire();
    }

private slots:
    void playsFromItsFirstSampleAtRealTime()
    {
        const QString path = dir.filePath(QStringLiteral("film.wav"));
        QVERIFY(writeWavFile(path, counting(), AudioInput::sampleRate));
        ManualTimeSource time;
        QString error;
        auto recording = RecordingAudioInputFactory::open(path, time, &error);
        QVERIFY2(recording, qPrintable(error));

        QObject owner;
        AudioInput *input = recording->createAudioInput(&owner);
        QSignalSpy samples(input, &AudioInput::samplesReady);
        QSignalSpy failures(input, &AudioInput::failed);
        input->start();
        time.advance(0.25);
        fireFeeds(time);
        QCOMPARE(joined(samples), counting().first(4000));

        // Stopped, it hears nothing while the film runs on; started again, it hears the film where it is now.
        input->stop();
        time.advance(0.5);
        fireFeeds(time);
        QCOMPARE(joined(samples).size(), 4000);
        samples.clear();
        AudioInput *again = recording->createAudioInput(&owner);
        QSignalSpy samplesAgain(again, &AudioInput::samplesReady);
        QSignalSpy failuresAgain(again, &AudioInput::failed);
        again->start();
        time.advance(0.25);
        fireFeeds(time);
        QCOMPARE(joined(samplesAgain), counting().mid(12000, 4000));

        // At its end, a recording says so.
        time.advance(5);
        fireFeeds(time);
        QCOMPARE(joined(samplesAgain).size(), 20000);
        QCOMPARE(failuresAgain.size(), 1);
        QCOMPARE(failuresAgain.at(0).at(0).value<AudioInput::Failure>(), AudioInput::Failure::Ended);
        QCOMPARE(failures.size(), 0);
    }

    void aRecordingLongerThanMemoryIsReadAsTheFilmReachesIt()
    {
        // A recording whose data chunk claims 4 GB (some 37 hours): two seconds counting, then
        // silence, in a sparse file that takes no room on disk.
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(writeLongWavFile(path, counting(), AudioInput::sampleRate, 0xFFFFFFF0));

        ManualTimeSource time;
        QString error;
        auto recording = RecordingAudioInputFactory::open(path, time, &error);
        QVERIFY2(recording, qPrintable(error));
        QObject owner;
        AudioInput *input = recording->createAudioInput(&owner);
        QSignalSpy samples(input, &AudioInput::samplesReady);
        QSignalSpy failures(input, &AudioInput::failed);
        input->start();
        time.advance(0.25);
        fireFeeds(time);
        QCOMPARE(joined(samples), counting().first(4000));

        // An input that fell an hour behind hears the film's last seconds, and the film plays on.
        samples.clear();
        time.advance(3600);
        fireFeeds(time);
        const QList<qint16> heard = joined(samples);
        QCOMPARE(heard.size(), RecordingAudioInputFactory::keptSeconds * AudioInput::sampleRate);
        QCOMPARE(heard.count(0), heard.size());
        QCOMPARE(failures.size(), 0);
        samples.clear();
        time.advance(0.5);
        fireFeeds(time);
        QCOMPARE(joined(samples).size(), 8000);
    }

    void aFileThatCannotBeReadIsAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("no WAV") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    }
    void aFileThatCannotBeReadIsAnError()
    {
        QFETCH(QByteArray, bytes);
        const QString path = dir.filePath(QStringLiteral("broken-%1.wav").arg(QTest::currentDataTag()));
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ManualTimeSource time;
        QString error;
        QVERIFY(!RecordingAudioInputFactory::open(path, time, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_RecordingAudioInput)
#include "tst_RecordingAudioInput.moc"
