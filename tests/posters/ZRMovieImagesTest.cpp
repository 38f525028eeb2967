/*
 * Follows the poster and cover images of a movie through memory, the library folder, the
 * background loader and a small local web server. Each test gets a temporary library, and most
 * then alternate between three steps: set or generate an image, drop the cached copies with
 * uncacheImages, and ask again to see what comes back from disk. Background work is started with
 * checkCoverImage and its results arrive while the event loop runs, so those tests poll for them
 * or spin the loop for a fixed time. TearDown waits for the loader before the next test begins.
 */
#include "app/ZRMainController.h"
#include "foundation/images/ZRImageExtensions.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationImageSupport.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "movie/ZRMovieFixture.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"
#include "posters/ZRPosterTestFixture.h"
#include "support/ZRTestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {
using Settings = ZRMovieUserSettings;
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

Movie movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

// A folder of that name does not count, only a file.
bool exists(const QString& path) { return QFileInfo(path).isFile(); }

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A fatal assertion returns from this helper only, not from the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the function returns, so the data is on disk before the caller goes
    // on.
    file.write(data);
}

// An image archived in the old platform's format, as earlier versions stored posters.
QByteArray legacyArchive(const QImage& image)
{
    const QByteArray tiff = encoded(image, "tiff");
    QByteArray archive("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01\x40\x84\x84\x84\x07NSImage\x00\x84", 30);
    archive += '\x82';
    // Writes the length of the TIFF data as four bytes, lowest first: 1000 bytes (0x3e8) become e8
    // 03 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        archive += char((tiff.size() >> shift) & 0xff);
    return archive + tiff + QByteArray("\x86\x86", 2);
}

// Samples every seventh pixel in both directions and asks for exactly equal channels. A null image
// runs through no loop and is answered with false, so a missing picture cannot pass as grey.
bool isGray(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 7)
        for (int x = 0; x < rgb.width(); x += 7) {
            const QRgb p = rgb.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
        }
    return !image.isNull();
}

// Serves an image under /image.png and a web page under every other path, on a
// thread of its own (fetches made at once block the main thread).
class ImageServer : public QThread {
public:
    explicit ImageServer(const QByteArray& png)
        : m_png(png)
    {
        start();
        // Blocks until run() has stored the port, so url() is valid as soon as the constructor
        // returns.
        m_ready.acquire();
    }
    ~ImageServer() override
    {
        // The thread uses the members of this object, so its event loop must end and the thread be
        // joined before they are destroyed.
        quit();
        wait();
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    // The count is raised on the server thread and read on the test's thread, hence the atomic.
    int requests() const { return m_requests; }

protected:
    void run() override
    {
        // The server is created inside run() so that it and its sockets belong to this thread and
        // are served by the event loop below.
        QTcpServer server;
        // Without a port argument the system picks a free one, which can be read only after
        // listening has begun.
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                // Counted before the answer is written, so a client that has its answer also finds
                // its request in the count.
                ++m_requests;
                const bool image = request.startsWith("GET /image.png ");
                const QByteArray body = image ? m_png : QByteArray("<html><body>not an image</body></html>");
                // Both kinds of answer carry status 200, so the status alone does not tell a
                // client that the page is no image.
                socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: ") + (image ? "image/png" : "text/html")
                    + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                    + body);
                // Closes only after the pending bytes have been written, so the answer is not cut
                // short.
                socket->disconnectFromHost();
            });
        });
        m_ready.release();
        exec();
    }

private:
    const QByteArray m_png;
    QSemaphore m_ready;
    quint16 m_port = 0;
    std::atomic<int> m_requests = 0;
};

class ZRMovieImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the library path is stored, since it would otherwise wipe that
        // path again.
        ZRTestEnvironment::resetUserDefaults();
        library = ZRTestEnvironment::makeTemporaryFolder();
        ZRUserDefaults::standardUserDefaults().setObject(library->path(), QStringLiteral("Library Path"));
    }
    void TearDown() override
    {
        if (auto* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader()) {
            // The order matters: first the running loads end, then the event loop gets time to
            // deliver results queued for this thread, and then the cache is emptied. Clearing
            // earlier would let a late result of this test reach the next one.
            loader->waitForDone();
            ZRSpinEventLoop(50);
            loader->clearCache();
        }
    }
    QString postersFolder() const { return library->path() + QStringLiteral("/Movra.library/Preview Images"); }
    QString coversFolder() const { return library->path() + QStringLiteral("/Movra.library/Cover Images"); }

    // Deletes the folder with its contents when the fixture is destroyed, which happens after
    // TearDown has waited for the loader.
    std::unique_ptr<QTemporaryDir> library;
};
} // namespace

TEST_F(ZRMovieImagesTest, AGeneratedPosterIsSavedUnderTheIDAndCleanedUpOnceTheIDIsGone)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    const QString id = movie->uniqueLibraryID();
    // Asking for the poster makes it on the spot and also writes the file checked below.
    const QImage poster = movie->posterImage();
    ASSERT_EQ(poster.size(), QSize(320, 240));
    const QString file = postersFolder() + QLatin1Char('/') + id + QStringLiteral(".jpg");
    ASSERT_TRUE(exists(file));
    // The frame at the preview time (5 % of 4 s), as ffmpeg itself shows it.
    EXPECT_LT(ZRMovieFixture::meanDifference(QImage(file).convertToFormat(QImage::Format_RGB32),
                  ZRMovieFixture::ffmpegFrame(ZRMovieFixture::clipPath(), 0.2).convertToFormat(QImage::Format_RGB32)),
        12.0);
    // The cached poster is answered again without a new file.
    QFile::remove(file);
    // An equal cache key means the very same picture came from memory, and the file removed above
    // is not written again.
    EXPECT_EQ(movie->posterImage().cacheKey(), poster.cacheKey());
    EXPECT_FALSE(exists(file));
    // With the file gone and the cached copy dropped, the next request has to generate the poster
    // and save it anew.
    movie->uncacheImages();
    ASSERT_FALSE(movie->posterImage().isNull());
    ASSERT_TRUE(exists(file));

    // Stray files of both folders go at save time; the files of written movies stay.
    const QByteArray jpeg = encoded(ZRSolidImage(4, 4, Qt::red), "jpg");
    const QString cover = movie->coverImagePath() + QStringLiteral(".tiff"); // makes the folder
    // The strays cover both folders and names with a usual, another and no extension. All hold the
    // same JPEG bytes, so the names alone set them apart.
    const QStringList stray { coversFolder() + "/GONE.jpg", postersFolder() + "/GONE.tiff", postersFolder() + "/OLD" };
    writeFile(cover, jpeg);
    for (const QString& path : stray)
        writeFile(path, jpeg);
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Clean Up Cached Images"));

    ZRRemoveStrayCoverAndPosterImages({}); // an empty library removes nothing
    for (const QString& path : stray)
        EXPECT_TRUE(exists(path)) << path.toStdString();

    QStringList logged;
    // The handler writes to a local list, so the previous one is put back right after the call.
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged << line; });
    // One ID keeps both a .jpg poster and a .tiff cover, so the extension plays no part in the
    // match. An ID without any files does no harm.
    ZRRemoveStrayCoverAndPosterImages({ id, QStringLiteral("ANOTHER") });
    ZRSetLogHandler(previous);
    EXPECT_TRUE(exists(file));
    EXPECT_TRUE(exists(cover));
    for (const QString& path : stray)
        EXPECT_FALSE(exists(path)) << path.toStdString();
    EXPECT_TRUE(logged.contains("removed stray cover image <GONE.jpg>")) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.contains("removed stray poster image <OLD>"));
    // The sweep removes the key. The call below still deletes files while the key is absent.
    EXPECT_TRUE(ZRUserDefaults::standardUserDefaults().objectForKey("Clean Up Cached Images").isNil());

    // The same two files become strays once their ID is missing from a list that is not empty.
    ZRRemoveStrayCoverAndPosterImages({ QStringLiteral("ANOTHER") });
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(exists(cover));
}

TEST_F(ZRMovieImagesTest, ACustomPosterWinsOverTheGeneratedOne)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    const QString file = movie->posterImagePath() + QStringLiteral(".jpg");
    // The second argument marks the poster as custom; generated or replaceable posters pass false.
    movie->setPosterImage(ZRSolidImage(100, 50, Qt::red), true);
    EXPECT_TRUE(movie->hasCustomPosterImage());
    ASSERT_TRUE(exists(file));

    // Not regenerated: neither by invalidation nor after the cache is dropped.
    movie->invalidatePosterImageIfNotCustom();
    // The cached picture is gone, so the size of 100 by 50 below can only come from the saved file
    // and not from a new frame of 320 by 240.
    movie->uncacheImages();
    const QImage read = movie->posterImage();
    ASSERT_EQ(read.size(), QSize(100, 50));
    // The tolerance allows for the loss of JPEG compression.
    EXPECT_TRUE(ZRNearColour(read.pixel(50, 25), Qt::red, 12));
    // Proxies show their original's images.
    EXPECT_EQ(movie->fanOutProxy()->posterImage().cacheKey(), read.cacheKey());
    EXPECT_EQ(movie->proxy()->posterImagePath(), movie->posterImagePath());

    // Dropping it makes the next poster a frame of the movie; meanwhile the movie
    // waits for the crawler.
    movie->setCustomPosterImageFromView(nullptr);
    EXPECT_FALSE(movie->hasCustomPosterImage());
    EXPECT_FALSE(exists(file));
    // With true as its first argument the call answers what the movie holds in memory at the
    // moment, so it can look without setting off a new poster.
    EXPECT_TRUE(movie->posterImageInstanceOnly(true, false, false, false).isNull());
    bool queued = false;
    // The queue holds generic values, so the movie is found by comparing object pointers.
    for (const ZRValue& item : ZRMainController::defaultController()->crawlerQueue())
        queued = queued || item.toObject().get() == movie.get();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(movie->isBeingCrawled());
    EXPECT_TRUE(movie->posterImage().isNull()) << "the crawler makes it";
    // Without the crawler the movie makes it itself.
    ZRMainController::defaultController()->removeCrawler(ZRValue(movie));
    // As expected above, a movie marked as being crawled answers a null poster. The mark has to go
    // before the next request can make one.
    movie->setIsBeingCrawled(false);
    EXPECT_EQ(movie->posterImage().size(), QSize(320, 240));
    EXPECT_TRUE(exists(file));
}

TEST_F(ZRMovieImagesTest, CoversAreSavedAndReadBackOnce)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    movie->setCoverImage(ZRTwoColourImage(60, 80, Qt::red, Qt::blue));
    EXPECT_TRUE(exists(movie->coverImagePath() + ".jpg"));
    // Forces the cover to be read from its file instead of memory.
    movie->uncacheImages();
    const QImage cover = movie->coverImage();
    ASSERT_EQ(cover.size(), QSize(60, 80));
    // Once checked, a missing cover file is not looked for again until uncached.
    movie->setCoverImage(QImage());
    // Setting a null image deletes the saved cover.
    EXPECT_FALSE(exists(movie->coverImagePath() + ".jpg"));
    // The file is written behind the movie's back. The movie has already settled that there is no
    // cover and keeps answering null until uncacheImages makes it look again.
    writeFile(movie->coverImagePath() + ".jpg", encoded(ZRSolidImage(5, 5, Qt::green), "jpg"));
    EXPECT_TRUE(movie->coverImage().isNull());
    movie->uncacheImages();
    EXPECT_EQ(movie->coverImage().size(), QSize(5, 5));
}

TEST_F(ZRMovieImagesTest, GrayScaleCopiesKeepTheArchiveMark)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    const QString id = movie->uniqueLibraryID();
    movie->setPosterImage(ZRTwoColourImage(40, 30, Qt::red, Qt::blue), false);
    // The third argument asks for the grey copy, which keeps the size of the coloured poster.
    const QImage gray = movie->posterImageInstanceOnly(false, false, true, false);
    EXPECT_EQ(gray.size(), QSize(40, 30));
    EXPECT_TRUE(isGray(gray));
    EXPECT_EQ(movie->posterImageInstanceOnly(false, false, true, false).cacheKey(), gray.cacheKey()); // made once
    // This poster did not come from an archive, so its grey copy carries no name.
    EXPECT_TRUE(imageName(gray).isEmpty());

    movie->setCoverImage(ZRTwoColourImage(20, 30, Qt::green, Qt::yellow));
    // For covers the second argument asks for grey.
    EXPECT_TRUE(isGray(movie->coverImageInstanceOnly(false, true, false)));

    // A poster of an earlier version, archived upside down: read flipped and marked,
    // and so is its grey copy.
    movie->savePosterImage(QImage());
    // Cached copies would hide the archive written next, which has the plain poster path without
    // an extension.
    movie->uncacheImages();
    writeFile(movie->posterImagePath(), legacyArchive(ZRTopBottomImage(40, 30, Qt::red, Qt::blue)));
    const QImage archived = movie->posterImageInstanceOnly(false, false, false, false);
    ASSERT_EQ(archived.size(), QSize(40, 30));
    EXPECT_EQ(imageName(archived), QStringLiteral("_%1_ARD_").arg(id));
    // The archive has red on top, so blue near the upper edge shows that reading turned it over.
    EXPECT_TRUE(ZRNearColour(archived.pixel(20, 2), Qt::blue));
    const QImage archivedGray = movie->posterImageInstanceOnly(false, false, true, false);
    EXPECT_TRUE(isGray(archivedGray));
    // The grey copy adds its own mark in front of the archive mark instead of replacing it.
    EXPECT_EQ(imageName(archivedGray), QStringLiteral("_%1_GSC_ARD_").arg(id));

    // The background loader reads it alike.
    movie->uncacheImages();
    // The first argument asks for the cover and the second for the poster, so only the poster is
    // loaded here.
    movie->checkCoverImage(false, true);
    // Polls with true as the first argument, so the answer comes from what the background load has
    // delivered.
    ASSERT_TRUE(ZRWaitUntil([&] { return !movie->posterImageInstanceOnly(true, false, false, false).isNull(); }));
    EXPECT_EQ(imageName(movie->posterImageInstanceOnly(true, false, false, false)), QStringLiteral("_%1_ARD_").arg(id));
}

// Damaged or foreign archives are no poster.
TEST_F(ZRMovieImagesTest, DamagedArchivesReadAsNoPoster)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    QByteArray damaged = legacyArchive(ZRSolidImage(40, 30, Qt::red));
    // The length stored in the archive still names the full TIFF size, so it promises more bytes
    // than are left.
    damaged.truncate(damaged.size() / 2);
    writeFile(movie->posterImagePath(), damaged);
    // Swallows the messages that reading a damaged archive may log, and is undone right after the
    // call.
    const ZRLogHandler previous = ZRSetLogHandler([](const QString&) {});
    EXPECT_TRUE(movie->cacheCircumventingPosterImageWithMaximumSizeApplied(true, false).isNull());
    ZRSetLogHandler(previous);
}

TEST_F(ZRMovieImagesTest, CoversFromOutsideAreFetchedOnlyOverTheWebAndOnlyWhenTheyAreImages)
{
    const QByteArray png = encoded(ZRSolidImage(6, 9, Qt::magenta), "png");
    ImageServer server(png);
    const QString localImage = library->path() + QStringLiteral("/private.png");
    // The local file holds the same valid PNG the server sends, so its refusal can only come from
    // its address and not from its content.
    writeFile(localImage, png);
    const struct {
        const char* name;
        QString url;
        bool saved;
    } cases[] = {
        { "a local file", QUrl::fromLocalFile(localImage).toString(), false },
        { "another scheme", QStringLiteral("ftp://127.0.0.1/image.png"), false },
        { "a web page", server.url(QStringLiteral("page.html")), false },
        { "a web image", server.url(QStringLiteral("image.png")), true },
    };
    // Both ways of loading must follow the same rules: the direct fetch inside coverImage() and
    // the background check.
    for (const bool background : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (background ? " (background)" : " (at once)"));
            const Movie movie = movieAt(ZRMovieFixture::clipPath());
            // A changed address also drops an existing cover file, as the next test shows, so a
            // cover saved in an earlier round does not count for this one.
            movie->setCoverImageOnlineURLString(c.url);
            const QString file = movie->coverImagePath() + QStringLiteral(".jpg");
            const int requestsBefore = server.requests();
            if (background) {
                movie->checkCoverImage(true, false);
                // A saved cover can be waited for, but nothing signals that a file will not
                // appear. For the refused cases the event loop therefore runs for a fixed 300 ms
                // before the checks.
                if (c.saved)
                    ASSERT_TRUE(ZRWaitUntil([&] { return exists(file); }, 15000));
                else
                    ZRSpinEventLoop(300);
                // The cover counts as checked whether or not an image was found.
                EXPECT_EQ(movie->isCoverImageChecked(), true);
                EXPECT_EQ(movie->coverImageInstanceOnly(true, false, false).isNull(), !c.saved);
            } else {
                // coverImage() fetches before it returns, so no waiting is needed here.
                EXPECT_EQ(movie->coverImage().isNull(), !c.saved);
            }
            EXPECT_EQ(exists(file), c.saved);
            // The address is removed from the settings once its image has been saved. After a
            // refusal or a page that is no image it stays.
            EXPECT_EQ(movie->userSettings().objectForKey(Settings::CoverURL).isNil(), c.saved);
            if (c.saved) {
                // The size equals that of the PNG although the file name ends in .jpg, so the data
                // was not encoded again.
                EXPECT_EQ(QFile(file).size(), png.size()); // the downloaded data as it came
            }
            // Addresses outside the web must not cause a single request to the server.
            if (!QUrl(c.url).scheme().startsWith("http")) {
                EXPECT_EQ(server.requests(), requestsBefore);
            }
        }
    }
}

TEST_F(ZRMovieImagesTest, TheSameCoverAddressAgainChangesNothing)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    movie->setCoverImage(ZRSolidImage(8, 8, Qt::red));
    // Stores the address directly in the settings, because going through the setter would count as
    // a change and drop the cover just saved.
    movie->userSettings().setObject(QStringLiteral("https://example.invalid/a.jpg"), Settings::CoverURL);
    movie->setCoverImageOnlineURLString(QStringLiteral("https://example.invalid/a.jpg"));
    EXPECT_TRUE(exists(movie->coverImagePath() + ".jpg"));
    EXPECT_TRUE(movie->isCoverImageChecked());
    // A different address makes the old cover obsolete: its file goes and the movie has to look
    // for a cover again.
    movie->setCoverImageOnlineURLString(QStringLiteral("https://example.invalid/b.jpg"));
    EXPECT_FALSE(exists(movie->coverImagePath() + ".jpg"));
    EXPECT_FALSE(movie->isCoverImageChecked());
}

TEST_F(ZRMovieImagesTest, FramesAreCroppedToTheVisibleAreaUnlessItIsEmpty)
{
    const Movie representation = movieAt(ZRMovieFixture::clipPath());
    const std::shared_ptr<ZRMovie> movie = ZRMovie::initWithURL(QUrl::fromLocalFile(ZRMovieFixture::clipPath()));
    ASSERT_TRUE(movie);
    const ZRMovieTime time = ZRMovieTime::fromSeconds(1.0, movie->timeScale());
    // The whole frame, taken before any area is set, is the reference that the crops are cut from.
    const QImage frame = movie->frameImageAtTime(time).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), QSize(320, 240));

    // The right half, and the top half (y counts from the bottom).
    const struct {
        const char* name;
        ZRDictionary area;
        // The rectangle is in image coordinates with y from the top, while the area counts from
        // the bottom. The area y = 0.5, h = 0.5 is therefore rows 0 to 119 of 240. An area without
        // width or height gives the full frame here, unlike in posterImageFromImage, which answers
        // one black pixel.
        QRect expected;
    } cases[] = {
        { "right half", ZRVisibleArea(0.5, 0, 0.5, 1), QRect(160, 0, 160, 240) },
        { "top half", ZRVisibleArea(0, 0.5, 1, 0.5), QRect(0, 0, 320, 120) },
        { "no width", ZRVisibleArea(0.5, 0, 0, 1), QRect(0, 0, 320, 240) },
        { "no height", ZRVisibleArea(0, 0.5, 1, 0), QRect(0, 0, 320, 240) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        representation->userSettings().setObject(c.area, Settings::VisibleArea);
        // The area is given both to the stored settings and to the opened movie, so that the two
        // agree before the frame is taken.
        movie->invalidateNaturalMovieSizeWithCustomVisibleArea(c.area);
        const QImage cropped = representation->frameImageAtTime(time, movie->duration(), movie.get());
        ASSERT_EQ(cropped.size(), c.expected.size());
        // Compares the mean difference, so small deviations of single pixels do not matter, but a
        // crop from the wrong place does.
        EXPECT_LT(
            ZRMovieFixture::meanDifference(cropped.convertToFormat(QImage::Format_RGB32), frame.copy(c.expected)), 4.0);
    }
}

TEST_F(ZRMovieImagesTest, AFailedBackgroundPosterOfAMissingMovieMakesItALemon)
{
    // The library folder is new and empty, so no such file can exist in it.
    const Movie movie = movieAt(library->path() + QStringLiteral("/gone.mp4"));
    movie->setMissing(true, false);
    movie->checkCoverImage(true, true);
    // The movie becomes a lemon when the background load comes back without a poster, so this has
    // to be awaited.
    ASSERT_TRUE(ZRWaitUntil([&] { return movie->isLemon(); }));
    EXPECT_TRUE(movie->posterImageInstanceOnly(true, false, false, false).isNull());
}

TEST_F(ZRMovieImagesTest, AStillImageIsItsOwnPoster)
{
    const Movie movie = movieAt(ZRMovieFixture::stillImagePath());
    movie->userSettings().setInteger(90, Settings::Angle);
    const QImage poster = movie->posterImage();
    // The turn by 90 swaps the sides of the 320 by 240 picture.
    EXPECT_EQ(poster.size(), QSize(240, 320));
    EXPECT_FALSE(exists(movie->posterImagePath() + ".jpg"));
    // Even a poster set explicitly leaves no file behind for a still image.
    movie->setPosterImage(ZRSolidImage(10, 10, Qt::red), false);
    EXPECT_FALSE(exists(movie->posterImagePath() + ".jpg"));

    // In the background, the image itself is turned and scaled to the maximum size.
    movie->uncacheImages();
    auto* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader();
    ASSERT_TRUE(loader);
    // The turned picture is 240 by 320, and max(60/240, 60/320) = 0.25 gives the 60 by 80 expected
    // below.
    loader->setMaximumSize(QSizeF(60, 60));
    movie->checkCoverImage(false, true);
    ASSERT_TRUE(ZRWaitUntil([&] { return !movie->posterImageInstanceOnly(true, false, false, false).isNull(); }));
    EXPECT_EQ(movie->posterImageInstanceOnly(true, false, false, false).size(), QSize(60, 80));
    // The loader is shared with other tests, so the maximum goes back to unset.
    loader->setMaximumSize(QSizeF());
}

TEST_F(ZRMovieImagesTest, AStillImageTakesTheAngleRememberedForItsLocation)
{
    const Movie movie = movieAt(ZRMovieFixture::stillImagePath());
    // The angle is stored in the user defaults under the location of the movie, and the movie's
    // own settings are left alone. The swapped sides therefore come from the remembered value.
    ZRUserDefaults::standardUserDefaults().setObject(
        ZRDictionary { { movie->locationKey(), 90 } }, QStringLiteral("Rotated Movies"));
    EXPECT_EQ(movie->posterImage().size(), QSize(240, 320));
}

TEST_F(ZRMovieImagesTest, TurningAMovieMakesItsGeneratedPosterAnew)
{
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    ASSERT_EQ(movie->posterImage().size(), QSize(320, 240));
    // Open and idle: the turned poster is made at once.
    movie->rotateByAngle(90);
    // Looks only at what is held in memory, which shows that rotateByAngle had already made the
    // new poster.
    EXPECT_EQ(movie->posterImageInstanceOnly(true, false, false, false).size(), QSize(240, 320));
    // A poster the user chose stays as it is.
    movie->setPosterImage(ZRSolidImage(100, 50, Qt::red), true);
    movie->rotateByAngle(90);
    // A turned copy would be 50 by 100.
    EXPECT_EQ(movie->posterImage().size(), QSize(100, 50));
    EXPECT_TRUE(movie->hasCustomPosterImage());
}

TEST_F(ZRMovieImagesTest, ArchivedCoversAreRewrittenAsFilesWhenAskedButArchivedPostersStay)
{
    ZRUserDefaults::standardUserDefaults().setBool(
        true, QStringLiteral("Convert Archived Images During Background Loading"));
    const Movie movie = movieAt(ZRMovieFixture::clipPath());
    // Both archives have red on top and lie at the plain paths without an extension, so the
    // differences below come from how covers and posters are treated.
    writeFile(movie->coverImagePath(), legacyArchive(ZRTopBottomImage(40, 30, Qt::red, Qt::blue)));
    writeFile(movie->posterImagePath(), legacyArchive(ZRTopBottomImage(40, 30, Qt::red, Qt::blue)));
    movie->checkCoverImage(true, true);
    // Waits for the archived cover to disappear as well as for both images, so the checks below do
    // not run before the rewriting is done.
    ASSERT_TRUE(ZRWaitUntil([&] {
        return !movie->coverImageInstanceOnly(true, false, false).isNull()
            && !movie->posterImageInstanceOnly(true, false, false, false).isNull() && !exists(movie->coverImagePath());
    }));
    // The cover is kept as it was archived and now has a file of its own.
    const QImage cover = QImage(movie->coverImagePath() + ".jpg");
    ASSERT_EQ(cover.size(), QSize(40, 30));
    // Red is still on top, so the cover was not turned over, as an archived poster would be. The
    // tolerance allows for JPEG compression.
    EXPECT_TRUE(ZRNearColour(cover.pixel(20, 2), Qt::red, 16));
    // The poster is named for the preview and stays in its archive.
    EXPECT_TRUE(exists(movie->posterImagePath()));
    EXPECT_FALSE(exists(movie->posterImagePath() + ".jpg"));
}
