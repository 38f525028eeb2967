/*
 * Checks how background loads of images are shared, cached, marked as failed and answered. Most
 * tests run twice, once for each engine, which SetUp selects through a user default before the
 * first load. A test starts loads on a counting subclass of the loader, then runs the event loop
 * until its receivers have been called, because answers are delivered on the main thread. Where an
 * answer must not come, or must not come twice, settle() first gives it time to arrive. The last
 * two tests cover the batch order of the thread engine and the shared loader.
 */
#include "foundation/images/ZRBackgroundImageLoader.h"

#include "images/ZRImageTestFixture.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {
const QString kUsesDetachedThreadKey = QStringLiteral("ZRBackgroundImageLoaderUsesDetachedThread");

// Counts what its hooks see; optionally answers failed loads and batches answers.
class CountingLoader : public ZRBackgroundImageLoader {
public:
    // The wait has to happen here and not only in the base class: workers call the overrides below
    // and use these members, which are gone once this destructor has ended.
    ~CountingLoader() override { waitForDone(); }

    // Atomic because the hook runs on worker threads while the test reads the count on the main
    // thread.
    std::atomic<int> decodeCount = 0;
    std::atomic<bool> hookRanOnMainThread = false;
    // This and the next two settings are plain fields read by the hooks, so a test sets them
    // before it starts the first load.
    bool emptyCallbacks = false;
    bool reverseBatches = false;
    int chunkSize = 1;
    // Guards decodedFileNames, which workers append to; a test that reads the list takes the lock
    // as well.
    QMutex lock;
    QStringList decodedFileNames; // in the order of decoding

protected:
    // Records the call and then passes the same arguments to the base class, so that the load goes
    // on as usual. The lock covers only the append and is free again before the base class runs.
    void setImage(const QImage& image, const QByteArray& data, ZRImageLoadRequest& request) override
    {
        ++decodeCount;
        if (QThread::currentThread() == qApp->thread())
            hookRanOnMainThread = true;
        {
            QMutexLocker locker(&lock);
            decodedFileNames.append(request.url().fileName());
        }
        ZRBackgroundImageLoader::setImage(image, data, request);
    }
    bool sendEmptyCallbackForRequest(const ZRImageLoadRequest&) override { return emptyCallbacks; }
    int coalescedCallbackChunkSizeForRequest(const ZRImageLoadRequest&) override { return chunkSize; }
    // Reverses a batch on demand, which makes the order chosen by this hook visible in
    // decodedFileNames.
    QList<ZRImageLoadRequest> enumerationSequenceForRequests(const QList<ZRImageLoadRequest>& requests) override
    {
        if (!reverseBatches)
            return requests;
        return QList<ZRImageLoadRequest>(requests.rbegin(), requests.rend());
    }
};

class Receiver : public QObject {
public:
    int calls = 0;
    QImage lastImage;
    ZRImageLoadRequest lastRequest;
    bool calledOffMainThread = false;

    void store(const QImage& image, const ZRImageLoadRequest& request)
    {
        ++calls;
        lastImage = image;
        lastRequest = request;
        // Once set, the flag stays set, so a single call on a wrong thread is still seen after
        // later correct ones.
        calledOffMainThread = calledOffMainThread || QThread::currentThread() != qApp->thread();
    }
    ZRImageLoadCallback callback() { return ZRImageLoadCallbackTo(&Receiver::store); }
};

// The counterpart of Receiver for receivers that are no QObject and are held by a shared_ptr.
struct MovieReceiver : ZRObject {
    int calls = 0;
    void store(const QImage&, const ZRImageLoadRequest&) { ++calls; }
};

enum class Engine { Queue, Thread };

class ZRBackgroundImageLoaderTest : public ::testing::TestWithParam<Engine> {
protected:
    // The loader is a member and so already exists when the key is written, but no load has been
    // started yet. The reset comes first because it would otherwise wipe the engine choice again.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRUserDefaults::standardUserDefaults().setBool(GetParam() == Engine::Thread, kUsesDetachedThreadKey);
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    // Keeps the engine choice from leaking into tests that run later in the same process.
    void TearDown() override { ZRTestEnvironment::resetUserDefaults(); }

    QString path(const QString& name) const { return folder->filePath(name); }
    // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
    // returns a value.
    QString writeImage(const QString& name, const QImage& image, const char* format = "png")
    {
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // Lets every load finish and every answer arrive.
    void settle()
    {
        // The order matters: waitForDone() blocks the main thread, where callbacks are delivered,
        // so answers of loads that end meanwhile arrive only during the second spin.
        ZRSpinEventLoop(50);
        loader.waitForDone();
        ZRSpinEventLoop(50);
    }

    // Declared before the loader and therefore destroyed after it: the loader's destructor waits
    // for running loads while their files still exist.
    std::unique_ptr<QTemporaryDir> folder;
    CountingLoader loader;
};

TEST_P(ZRBackgroundImageLoaderTest, RequestsWhileInFlightAreAnsweredByTheOneLoad)
{
    const QString file = writeImage("a.png", ZRSolidImage(40, 30, Qt::red));
    Receiver first, second;
    // A null result means that the image is not at hand and will come by callback. None of these
    // three calls runs the event loop, so no answer can be delivered between them.
    EXPECT_TRUE(loader.loadImageAtPath(file, &first, first.callback()).isNull());
    EXPECT_TRUE(loader.loadImageAtPath(file, &second, second.callback()).isNull());
    // The same receiver asking again while the load runs is not answered twice.
    EXPECT_TRUE(loader.loadImageAtPath(file, &first, first.callback()).isNull());

    ASSERT_TRUE(ZRWaitUntil([&] { return first.calls && second.calls; }));
    // The wait above ends with the first answer to each receiver; only after settling would a
    // second answer show up in the counts.
    settle();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(loader.decodeCount, 1);
    ASSERT_EQ(second.lastImage.size(), QSize(40, 30));
    EXPECT_TRUE(ZRNearColour(second.lastImage.pixel(20, 15), Qt::red));
    // Each receiver gets its own request.
    EXPECT_EQ(first.lastRequest.callbackReceiverAs<Receiver>(), &first);
    EXPECT_EQ(second.lastRequest.callbackReceiverAs<Receiver>(), &second);

    // Loaded without caching: the next request loads the file again.
    EXPECT_TRUE(loader.loadImageAtPath(file, &first, first.callback()).isNull());
    ASSERT_TRUE(ZRWaitUntil([&] { return first.calls == 2; }));
    EXPECT_EQ(loader.decodeCount, 2);
}

TEST_P(ZRBackgroundImageLoaderTest, CachedImagesAnswerAtOnceWithoutCallback)
{
    const QString file = writeImage("b.png", ZRSolidImage(8, 6, Qt::blue));
    Receiver receiver;
    const ZRDictionary userInfo = {{"Poster Image", true}};
    // The flag true asks for the image to be cached; the overload without it, used in the test
    // above, leaves nothing behind.
    EXPECT_TRUE(loader.loadImageAtPath(file, true, &receiver, receiver.callback(), userInfo).isNull());
    ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 1; }));
    EXPECT_TRUE(receiver.lastRequest.backgroundImageLoaderUserInfoObjectForKey("Poster Image").boolValue());
    EXPECT_TRUE(receiver.lastRequest.backgroundImageLoaderUserInfo().isIdenticalTo(userInfo));

    // The image comes back as the return value, and the callback passed along is not used: the
    // count stays at 1 even after settling.
    const QImage cached = loader.loadImageAtPath(file, &receiver, receiver.callback());
    EXPECT_EQ(cached.size(), QSize(8, 6));
    settle();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(loader.decodeCount, 1);

    // The result tells whether there was something to remove. The first call takes out the only
    // entry, so the second call and clearCache() find nothing, and an empty path or URL matches
    // nothing.
    EXPECT_TRUE(loader.removeCachedImageForPath(file));
    EXPECT_FALSE(loader.removeCachedImageForPath(file));
    EXPECT_FALSE(loader.clearCache());
    EXPECT_FALSE(loader.removeCachedImageForPath(QString()));
    EXPECT_FALSE(loader.removeCachedImageForURL(QUrl()));
}

TEST_P(ZRBackgroundImageLoaderTest, FailedLoadMarkerBlocksReloadsUntilRemoved)
{
    const QString file = writeBytes("broken.png", "this is no image");
    Receiver receiver;
    loader.loadImageAtPath(file, &receiver, receiver.callback());
    settle();
    EXPECT_EQ(receiver.calls, 0);

    // Even once the file is good, the marker answers for it.
    writeImage("broken.png", ZRSolidImage(5, 5, Qt::green));
    // Compared with the later count instead of a fixed number, so the check does not depend on
    // whether the failed load reached the hook.
    const int decodes = loader.decodeCount;
    Receiver other;
    EXPECT_TRUE(loader.loadImageAtPath(file, &other, other.callback()).isNull());
    settle();
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(loader.decodeCount, decodes);

    // The load was asked for by path and the marker is removed by file URL, so both have to lead
    // to the same entry.
    EXPECT_TRUE(loader.removeCachedImageForURL(QUrl::fromLocalFile(file)));
    loader.loadImageAtPath(file, &other, other.callback());
    ASSERT_TRUE(ZRWaitUntil([&] { return other.calls == 1; }));
    EXPECT_EQ(other.lastImage.size(), QSize(5, 5));

    // A missing file fails the same way; clearCache removes its marker.
    loader.loadImageAtPath(path("missing.png"), &receiver, receiver.callback());
    settle();
    EXPECT_EQ(receiver.calls, 0);
    // The good image above was loaded without caching, so the marker of the missing file is the
    // only entry that can make this true.
    EXPECT_TRUE(loader.clearCache());
}

TEST_P(ZRBackgroundImageLoaderTest, CallbacksArriveOnTheMainThreadAndHooksRunOnWorkers)
{
    Receiver receiver;
    // Every file is new to the loader, so each request needs a load of its own and the receiver is
    // called six times.
    for (int i = 0; i < 6; ++i)
        loader.loadImageAtPath(writeImage(QStringLiteral("m%1.png").arg(i), ZRSolidImage(4, 4, Qt::red)), &receiver,
            receiver.callback());
    ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 6; }));
    EXPECT_FALSE(receiver.calledOffMainThread);
    EXPECT_FALSE(loader.hookRanOnMainThread);
}

TEST_P(ZRBackgroundImageLoaderTest, ThumbnailsFitTheMaximumSizeAndMoviesAskTheProvider)
{
    const struct {
        const char* name;
        QSize size;
        QSize thumbnail;
    } cases[] = {
        {"wide.jpg", {1200, 600}, {512, 256}},
        {"tall.jpg", {300, 900}, {170, 512}},
        {"small.jpg", {300, 200}, {300, 200}},
    };
    for (const auto& c : cases) {
        Receiver receiver;
        const QString file = writeImage(c.name, ZRSolidImage(c.size.width(), c.size.height(), Qt::darkCyan), "jpeg");
        loader.loadQuickLookPreviewImageForPath(file, &receiver, receiver.callback());
        ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 1; })) << c.name;
        EXPECT_EQ(receiver.lastImage.size(), c.thumbnail) << c.name;
        EXPECT_TRUE(receiver.lastRequest.isQuickLook());
    }

    // A movie file: no thumbnail without a provider, the provider's frame with one.
    const QString movie = writeBytes("clip.mkv", QByteArray(64, '\x1a'));
    Receiver receiver;
    loader.loadQuickLookPreviewImageForPath(movie, &receiver, receiver.callback());
    settle();
    EXPECT_EQ(receiver.calls, 0);

    QUrl askedURL;
    QSize askedSize;
    // The provider is set for the whole class and captures locals of this test by reference, so it
    // must be gone before the test returns.
    ZRBackgroundImageLoader::setMovieFrameThumbnailProvider([&](const QUrl& url, const QSize& maximumSize) {
        askedURL = url;
        askedSize = maximumSize;
        return ZRSolidImage(512, 288, Qt::yellow);
    });
    // The attempt without a provider left a failure marker, which would block the next load.
    EXPECT_TRUE(loader.removeCachedImageForPath(movie));
    loader.loadQuickLookPreviewImageForPath(movie, &receiver, receiver.callback());
    // The outcome is kept and asserted only after the provider has been removed, since a failing
    // ASSERT_TRUE leaves the function at once.
    const bool answered = ZRWaitUntil([&] { return receiver.calls == 1; });
    ZRBackgroundImageLoader::setMovieFrameThumbnailProvider({});
    ASSERT_TRUE(answered);
    EXPECT_EQ(askedURL, QUrl::fromLocalFile(movie));
    // The provider is told the limit of 512 on each side; its 512 x 288 frame fits and arrives at
    // that size.
    EXPECT_EQ(askedSize, QSize(512, 512));
    EXPECT_EQ(receiver.lastImage.size(), QSize(512, 288));
}

TEST_P(ZRBackgroundImageLoaderTest, GoneOrMissingReceiversAreSkipped)
{
    const QString file = writeImage("c.png", ZRSolidImage(3, 3, Qt::red));
    // Deleted before the event loop runs again, so the receiver is gone by the time its answer
    // could be delivered.
    auto* doomed = new Receiver;
    loader.loadImageAtPath(file, doomed, doomed->callback());
    delete doomed;
    auto movie = std::make_shared<MovieReceiver>();
    loader.loadImageAtPath(writeImage("d.png", ZRSolidImage(3, 3, Qt::red)), movie,
        ZRImageLoadCallbackTo(&MovieReceiver::store));
    // Drops the test's only reference, again before an answer can be delivered.
    movie.reset();
    settle(); // nothing to call, and nothing crashes

    // A live object receiver is called.
    auto kept = std::make_shared<MovieReceiver>();
    loader.loadImageAtPath(writeImage("e.png", ZRSolidImage(3, 3, Qt::red)), kept, ZRImageLoadCallbackTo(&MovieReceiver::store));
    ASSERT_TRUE(ZRWaitUntil([&] { return kept->calls == 1; }));

    // Without a receiver the image still goes to the cache.
    const QString uncalled = writeImage("f.png", ZRSolidImage(7, 2, Qt::red));
    EXPECT_TRUE(loader.loadImageAtPath(uncalled, true, nullptr, {}).isNull());
    // No callback reports the end of this load, so the lookup itself is repeated until it returns
    // the cached image.
    EXPECT_TRUE(ZRWaitUntil([&] { return !loader.loadImageAtPath(uncalled, nullptr, {}).isNull(); }));
    // A request without a receiver carries neither callback nor user info.
    EXPECT_FALSE(ZRImageLoadRequest(QUrl::fromLocalFile(uncalled), ZRImageLoadRequest::Source::ImageData, false, nullptr,
        [](const QImage&, const ZRImageLoadRequest&) {}, {{"Key", 1}})
                     .hasCallback());
}

TEST_P(ZRBackgroundImageLoaderTest, EmptyCallbacksAnswerFailedLoads)
{
    loader.emptyCallbacks = true;
    const QString file = writeBytes("bad.jpg", "no jpeg");
    // Both receivers wait for the same failing load, and each gets its own answer with a null
    // image.
    Receiver first, second;
    loader.loadImageAtPath(file, &first, first.callback());
    loader.loadImageAtPath(file, &second, second.callback());
    ASSERT_TRUE(ZRWaitUntil([&] { return first.calls == 1 && second.calls == 1; }));
    EXPECT_TRUE(first.lastImage.isNull());
    EXPECT_FALSE(first.lastRequest.hasImage());
    EXPECT_TRUE(second.lastImage.isNull());
    // The marker of the failed load stays.
    loader.loadImageAtPath(file, &first, first.callback());
    settle();
    EXPECT_EQ(first.calls, 1);
}

TEST_P(ZRBackgroundImageLoaderTest, LegacyArchivesDecodeOnlyTheirBitmap)
{
    QByteArray tiff;
    {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ZRTwoColourImage(10, 4, Qt::red, Qt::blue).save(&buffer, "tiff"));
    }
    QByteArray archive("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40\x84\x84\x84\x07NSImage\x00\x84", 30);
    archive += '\x82';
    // Appends the size of the bitmap as four bytes, lowest first: a size of 500 (0x1F4) becomes F4
    // 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        archive += char((tiff.size() >> shift) & 0xff);
    archive += tiff + QByteArray("\x86\x86trailing", 10);
    const QString good = writeBytes("poster.archive", archive);
    const QString bad = writeBytes("damaged.archive", "streamtyped? no");

    QStringList logged;
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    Receiver receiver, other;
    loader.loadArchivedImageAtPath(good, &receiver, receiver.callback());
    loader.loadArchivedImageAtPath(bad, &other, other.callback());
    ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 1; }));
    // Only the good archive has been waited for so far; this lets the damaged one finish and write
    // its log line.
    settle();
    ZRSetLogHandler(previous);

    EXPECT_TRUE(receiver.lastRequest.isArchived());
    ASSERT_EQ(receiver.lastImage.size(), QSize(10, 4));
    // The image is red on the left and blue on the right, so one pixel from each half shows that
    // the bitmap came through unshifted.
    EXPECT_TRUE(ZRNearColour(receiver.lastImage.pixel(1, 1), Qt::red));
    EXPECT_TRUE(ZRNearColour(receiver.lastImage.pixel(8, 1), Qt::blue));
    EXPECT_EQ(other.calls, 0);
    // Exactly one line: the damaged archive is reported and the good one logs nothing.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith("ignoring legacy image unarchiving exception: ")) << logged.first().toStdString();
}

TEST_P(ZRBackgroundImageLoaderTest, WebImagesComeOnlyOverHTTP)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ZRSolidImage(6, 9, Qt::magenta).save(&buffer, "png"));
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The server lives on the main thread and answers while ZRWaitUntil runs the event loop below.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, png] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(png.size()) + "\r\n\r\n" + png);
            socket->disconnectFromHost();
        });
    });
    Receiver receiver;
    loader.loadImageAtURL(QUrl(QStringLiteral("http://127.0.0.1:%1/cover.png").arg(server.serverPort())), &receiver,
        receiver.callback());
    ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 1; }, 15000));
    EXPECT_EQ(receiver.lastImage.size(), QSize(6, 9));

    // Other schemes are never read.
    Receiver other;
    const QString file = writeImage("local.png", ZRSolidImage(2, 2, Qt::red));
    // The data URL holds the same PNG that was just loaded over HTTP, so it is turned down for its
    // scheme and not for its content.
    for (const QString& url : {QStringLiteral("ftp://127.0.0.1/cover.png"), QStringLiteral("data:image/png;base64,")
                                       + QString::fromLatin1(png.toBase64())})
        loader.loadImageAtURL(QUrl(url), &other, other.callback());
    settle();
    EXPECT_EQ(other.calls, 0);
    // The static reader does accept a file URL, so the limit to HTTP belongs to loadImageAtURL and
    // not to this function.
    EXPECT_FALSE(ZRBackgroundImageLoader::readDataAtURL(QUrl::fromLocalFile(file)).isEmpty());
}

// The generator replaces the numeric suffix of the test names with Queue or Thread, so a failure
// names its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ZRBackgroundImageLoaderTest, ::testing::Values(Engine::Queue, Engine::Thread),
    [](const ::testing::TestParamInfo<Engine>& info) { return info.param == Engine::Queue ? "Queue" : "Thread"; });

// The thread engine works through a batch in the order the hook gives and hands
// results over in chunks.
TEST(ZRBackgroundImageLoaderThreadEngine, FollowsTheEnumerationHookAndChunks)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRUserDefaults::standardUserDefaults().setBool(true, kUsesDetachedThreadKey);
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    CountingLoader loader;
    // With seven images and chunks of three, the results cannot be split evenly, so the last chunk
    // is a short one that must be delivered too.
    loader.reverseBatches = true;
    loader.chunkSize = 3;
    Receiver receiver;
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        names.append(QStringLiteral("%1.png").arg(i));
        ASSERT_TRUE(ZRSolidImage(2, 2, Qt::red).save(folder->filePath(names.last())));
        // The requests are made without running the event loop in between. A complete reversal,
        // from 6.png down to 0.png, is possible only if all seven end up in one batch.
        loader.loadImageAtPath(folder->filePath(names.last()), &receiver, receiver.callback());
    }
    ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 7; }));
    // Declared after the loader, so the lock is released before the loader is destroyed.
    QMutexLocker locker(&loader.lock);
    EXPECT_EQ(loader.decodedFileNames, QStringList(names.rbegin(), names.rend()));
    ZRTestEnvironment::resetUserDefaults();
}

TEST(ZRBackgroundImageLoaderShared, IsOneLoaderKeptForTheProcess)
{
    // The pointer belongs to the loader class; the test only compares it and does not delete it.
    ZRBackgroundImageLoader* loader = ZRBackgroundImageLoader::sharedLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(ZRBackgroundImageLoader::sharedLoader(), loader);
}
} // namespace
