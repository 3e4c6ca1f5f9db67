// The pictures of QML images (posters of search results, of library rows, of web links): every one is
// held to the size and time limits of every other download, and nothing over the limit reaches the
// disk cache, which stays within its size.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkCacheMetaData>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/DesktopPlatform.h"
#include "platform/LimitedNetworkAccessManager.h"
#include "platform/NetworkLimits.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/MemoryUse.h"
#include "support/StandInProcess.h"

namespace {
// 2^40 bytes, far more than any test waits for, so the body has no end within a run.
constexpr qint64 endlessSize = qint64(1) << 40; // a terabyte: never reached

QByteArray png()
{
    QImage image(64, 96, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LoopbackHttpServer::Answer picture(const QByteArray &bytes)
{
    LoopbackHttpServer::Answer answer;
    // The max-age header makes the answer cacheable, so the disk cache is asked to store it and
    // its limits come into play.
    answer.headers = {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}};
    answer.body = bytes;
    return answer;
}

/** A picture that never ends: its bytes again and again, without a length, as fast as they are read. */
LoopbackHttpServer::Answer endlessPicture()
{
    LoopbackHttpServer::Answer answer = picture(png());
    // With connection-close framing the answer carries no length; the body ends only when the
    // connection closes, which at endlessSize never happens.
    answer.framing = LoopbackHttpServer::Framing::ConnectionClose;
    answer.streamedSize = endlessSize;
    return answer;
}

/** The bytes of every file under `folder`. */
qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    // Hidden files and subfolders are included so the disk cache's nested data and prepared
    // folders are all counted.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        total += QFileInfo(files.next()).size();
    return total;
}

/** Files that QNetworkDiskCache is still writing (its "prepared" folder). */
QStringList filesBeingWritten(const QString &folder)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QStringLiteral("/prepared/")))
            found << path;
    }
    return found;
}

QString megabytes(qint64 bytes)
{
    // One decimal place of mebibytes, e.g. 1572864 bytes gives "1.5 MiB".
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MiB");
}
} // namespace

class tst_ImageNetwork : public QObject
{
    Q_OBJECT

    /** A manager as QML's images get it, caching in its own folder. */
    std::unique_ptr<QNetworkAccessManager> imageNetwork(CachedNetworkAccessManagerFactory &factory, const QString &folder)
    {
        // The factory is given no parent, so the unique_ptr alone owns the manager.
        std::unique_ptr<QNetworkAccessManager> network(factory.create(nullptr));
        // The cast is unchecked; thePicturesLimitsAreThoseOfEveryDownload is where the cache's
        // type is verified. Redirecting the folder keeps each test's cache apart from the shared
        // images folder and from the other tests.
        static_cast<QNetworkDiskCache *>(network->cache())->setCacheDirectory(folder);
        return network;
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase stops every test of the class before any of them runs.
        QVERIFY(QDir(QStringLiteral("/proc/self")).exists());
    }

    void thePicturesLimitsAreThoseOfEveryDownload()
    {
        CachedNetworkAccessManagerFactory factory;
        // Pictures get no limits of their own: size and time come from NetworkLimits, and the time
        // limit is pinned at 30 s so a change to it shows up here.
        QCOMPARE(factory.maximumPictureSize, NetworkLimits::maximumDownloadSize);
        QCOMPARE(factory.timeLimit, NetworkLimits::transferTimeLimit);
        QCOMPARE(NetworkLimits::transferTimeLimit, std::chrono::milliseconds(30000));
        std::unique_ptr<QNetworkAccessManager> network(factory.create(nullptr));
        auto *cache = qobject_cast<LimitedDiskCache *>(network->cache());
        QVERIFY(cache);
        QCOMPARE(cache->maximumCacheSize(), CachedNetworkAccessManagerFactory::imageCacheSize);
        // The cache refuses any single item larger than one download may be, while the folder as a
        // whole is bounded by imageCacheSize.
        QCOMPARE(cache->maximumItemSize(), NetworkLimits::maximumDownloadSize);
        QVERIFY(cache->cacheDirectory().endsWith(QStringLiteral("/images/")));
    }

    void anEndlessPictureIsRefusedAtTheLimit()
    {
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &) { return endlessPicture(); });
        QTemporaryDir folder;
        CachedNetworkAccessManagerFactory factory;
        auto network = imageNetwork(factory, folder.path());
        // Held by pointer so it can be destroyed at a chosen point: after its lines are joined and
        // before the summary goes out through qInfo.
        auto log = std::make_unique<LogCapture>();
        // The peak is reset before the baseline is read, so peakResident() - before is the most
        // this download added at any moment, not merely what is left at the end.
        MemoryUse::resetPeak();
        const qint64 before = MemoryUse::resident();
        QElapsedTimer clock;
        clock.start();
        const QUrl address = server.url(QStringLiteral("/posters/endless.png"));
        std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(address)));
        // Whatever reads the picture, it reads it only at its end, as QML's images do.
        qint64 largestCacheFolder = 0;
        (void)QTest::qWaitFor([&] {
            largestCacheFolder = std::max(largestCacheFolder, folderSize(folder.path()));
            return reply->isFinished();
        }, 20000);
        QVERIFY2(reply->isFinished(), qPrintable(QStringLiteral("still running after %1 sent").arg(megabytes(server.bodyBytesWritten()))));
        const qint64 grown = MemoryUse::peakResident() - before;
        const QString logged = log->lines.join(u'\n');
        log.reset();
        qInfo().noquote() << QStringLiteral("endless picture: refused after %1 ms, %2 sent, memory grew by %3 at most, "
                                            "cache folder %4 at most")
                                 .arg(clock.elapsed())
                                 .arg(megabytes(server.bodyBytesWritten()), megabytes(grown), megabytes(largestCacheFolder));
        // Cancellation, not some other network error, is how a refusal shows on the reply.
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Held up to the limit and a little beyond it, never much more.
        QVERIFY2(grown < 4 * factory.maximumPictureSize, qPrintable(megabytes(grown)));
        // The expected text carries the byte count literally; it is not built from
        // maximumPictureSize.
        QVERIFY2(logged.contains(QStringLiteral("Refused %1: larger than 33554432 bytes").arg(address.toString())),
                 qPrintable(logged));
        // Nothing of it is cached; the cache folder never passed the cache's size.
        QTRY_VERIFY(filesBeingWritten(folder.path()).isEmpty());
        // No metadata means no entry for the address; an empty folder means no orphaned data file
        // either.
        QVERIFY(!network->cache()->metaData(address).isValid());
        QVERIFY2(largestCacheFolder <= CachedNetworkAccessManagerFactory::imageCacheSize, qPrintable(megabytes(largestCacheFolder)));
        QCOMPARE(folderSize(folder.path()), qint64(0));
    }

    void aDeclaredLengthOverTheLimitIsRefusedAtOnce()
    {
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer = picture(png());
            answer.streamedSize = qint64(4) * 1024 * 1024 * 1024; // "Content-Length: 4294967296"
            return answer;
        });
        QTemporaryDir folder;
        CachedNetworkAccessManagerFactory factory;
        auto network = imageNetwork(factory, folder.path());
        std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(server.url(QStringLiteral("/big.png")))));
        // With a declared length over the limit the reply should end long before this timeout; the
        // timeout only bounds a hang.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Refused on its headers: less than the limit was sent before the app hung up.
        QVERIFY2(server.bodyBytesWritten() < factory.maximumPictureSize, qPrintable(megabytes(server.bodyBytesWritten())));
        QTRY_VERIFY(filesBeingWritten(folder.path()).isEmpty());
        QCOMPARE(folderSize(folder.path()), qint64(0));
    }

    void aDrippingPictureRunsOutOfTime()
    {
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &) {
            LoopbackHttpServer::Answer answer = picture(png());
            answer.dripIntervalMs = 20; // one byte at a time: never idle, never done
            return answer;
        });
        QTemporaryDir folder;
        CachedNetworkAccessManagerFactory factory;
        // Shortened from the default so the test waits half a second instead of the full transfer
        // limit.
        factory.timeLimit = std::chrono::milliseconds(500);
        auto network = imageNetwork(factory, folder.path());
        QElapsedTimer clock;
        clock.start();
        const QUrl address = server.url(QStringLiteral("/drip.png"));
        std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(address)));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // The bound sits 50 ms under the 500 ms limit, so a coarse timer firing slightly early
        // still passes, while a reply cut before the time limit would fail.
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed()))); // not before its time
        QVERIFY(server.bodyBytesWritten() > 0); // bytes kept coming until the end
        QTRY_VERIFY(filesBeingWritten(folder.path()).isEmpty());
        QVERIFY(!network->cache()->metaData(address).isValid());
    }

    void aPictureWithinTheLimitsIsShownAndCached()
    {
        const QByteArray bytes = png();
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request &) { return picture(bytes); });
        QTemporaryDir folder;
        CachedNetworkAccessManagerFactory factory;
        auto network = imageNetwork(factory, folder.path());
        const QUrl address = server.url(QStringLiteral("/poster.png"));
        std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(address)));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), bytes);
        // Polled, because the entry may be written only after the reply has reported finished.
        QTRY_VERIFY(network->cache()->metaData(address).isValid());
        std::unique_ptr<QIODevice> cached(network->cache()->data(address));
        QVERIFY(cached);
        QCOMPARE(cached->readAll(), bytes);
    }

    void theDiskCacheKeepsNothingOverItsItemLimit()
    {
        QTemporaryDir folder;
        // 1000 acts here as the item limit: a declared 5000 is refused, 600 then 600 more (1200)
        // fails on the second write, and 900 fits.
        LimitedDiskCache cache(1000);
        cache.setCacheDirectory(folder.path());
        // declared defaults to -1, meaning no Content-Length header at all, so the cache learns
        // the size only from the writes.
        auto meta = [](const QString &address, qint64 declared = -1) {
            QNetworkCacheMetaData data;
            data.setUrl(QUrl(address));
            data.setSaveToDisk(true);
            QNetworkCacheMetaData::RawHeaderList headers{{"Content-Type", "image/png"}};
            if (declared >= 0)
                headers.append({"Content-Length", QByteArray::number(declared)});
            data.setRawHeaders(headers);
            return data;
        };
        // Declared too large: not even begun.
        QVERIFY(!cache.prepare(meta(QStringLiteral("http://img.test/declared.png"), 5000)));

        // Grows past the limit while written: dropped, its temporary file gone.
        QIODevice *tooLarge = cache.prepare(meta(QStringLiteral("http://img.test/grows.png")));
        QVERIFY(tooLarge);
        QCOMPARE(tooLarge->write(QByteArray(600, 'a')), qint64(600));
        QCOMPARE(tooLarge->write(QByteArray(600, 'b')), qint64(-1));
        // insert() is still called as the network layer would; the test expects the item not to be
        // stored.
        cache.insert(tooLarge);
        QVERIFY(!cache.metaData(QUrl(QStringLiteral("http://img.test/grows.png"))).isValid());
        QTRY_VERIFY(filesBeingWritten(folder.path()).isEmpty());

        // Within the limit: kept.
        QIODevice *fits = cache.prepare(meta(QStringLiteral("http://img.test/fits.png"), 900));
        QVERIFY(fits);
        QCOMPARE(fits->write(QByteArray(900, 'c')), qint64(900));
        cache.insert(fits);
        std::unique_ptr<QIODevice> kept(cache.data(QUrl(QStringLiteral("http://img.test/fits.png"))));
        QVERIFY(kept);
        QCOMPARE(kept->readAll(), QByteArray(900, 'c'));

        // An item given up (the reply failed) leaves nothing behind.
        QIODevice *abandoned = cache.prepare(meta(QStringLiteral("http://img.test/abandoned.png")));
        QVERIFY(abandoned);
        abandoned->write(QByteArray(100, 'd'));
        // Removing a prepared item must delete its temporary file; otherwise failed replies would
        // leave data in the prepared folder.
        QVERIFY(cache.remove(QUrl(QStringLiteral("http://img.test/abandoned.png"))));
        QTRY_VERIFY(filesBeingWritten(folder.path()).isEmpty());
        QVERIFY(!cache.metaData(QUrl(QStringLiteral("http://img.test/abandoned.png"))).isValid());
    }

    void aQmlImageOfAnEndlessAddressEndsInAnError_data()
    {
        QTest::addColumn<bool>("fromAnotherProcess");
        QTest::newRow("server in this process") << false;
        // A separate process can keep sending while this process's event loop is busy, which a
        // server in this process cannot.
        QTest::newRow("server in another process") << true; // sending as fast as the image thread takes
    }
    void aQmlImageOfAnEndlessAddressEndsInAnError()
    {
        QFETCH(bool, fromAnotherProcess);
        LoopbackHttpServer server([](const LoopbackHttpServer::Request &) { return endlessPicture(); });
        StandInProcess standIn;
        if (fromAnotherProcess)
            QVERIFY(standIn.start({"--endless", "posters"}));
        // The two servers expose different paths, so the address is chosen with the server.
        const QUrl address = fromAnotherProcess ? QUrl(standIn.baseAddress() + QStringLiteral("/posters/tt9100001.png"))
                                                : server.url(QStringLiteral("/posters/endless.png"));
        CachedNetworkAccessManagerFactory factory;
        QQmlEngine engine;
        // The factory is declared before the engine, so it is destroyed after it and stays valid
        // for every manager the engine made.
        engine.setNetworkAccessManagerFactory(&factory);
        QQmlComponent component(&engine);
        // Asynchronous loading reads on QML's image thread; cache: false keeps the picture out of
        // QML's in-memory pixmap cache, so only the network path is measured.
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        MemoryUse::resetPeak();
        const qint64 before = MemoryUse::resident();
        QElapsedTimer clock;
        clock.start();
        image->setProperty("source", address);
        // Mirrors the order of QtQuick's Image.Status values (Null 0, Ready 1, Loading 2, Error
        // 3), so the status property can be compared as an int.
        enum { Null, Ready, Loading, Error };
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), int(Error), 20000);
        const qint64 grown = MemoryUse::peakResident() - before;
        qInfo().noquote() << QStringLiteral("QML image of an endless address: error after %1 ms, memory grew by %2 at most")
                                 .arg(clock.elapsed())
                                 .arg(megabytes(grown));
        // What Qt's HTTP thread reads after the refusal it drops: the memory stays near the limit.
        QVERIFY2(grown < 4 * factory.maximumPictureSize, qPrintable(megabytes(grown)));
        // Managers made by the engine are not redirected, so this case checks the factory's real
        // cache folder, shared with the app.
        const QString cacheFolder = CachedNetworkAccessManagerFactory::cacheDirectory();
        QTRY_VERIFY(filesBeingWritten(cacheFolder).isEmpty());
        QVERIFY2(folderSize(cacheFolder) <= CachedNetworkAccessManagerFactory::imageCacheSize, qPrintable(megabytes(folderSize(cacheFolder))));
    }
};

QTEST_MAIN(tst_ImageNetwork)
#include "tst_ImageNetwork.moc"
