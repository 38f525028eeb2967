/*
 * Drives the invisible page loader through real pages from a local server and checks which movie
 * address, if any, reaches its delegate. The fixture registers pages and media first, load() then
 * starts a loader for one page and blocks until the delegate has received something, and the tests
 * compare that with the server's addresses. Loader lifetime and loader count are static and so
 * shared by the tests, which is why the fixture sets the lifetime before each test and waits for
 * the loaders to go afterwards.
 */
#include "ZRVideoSitesFixture.h"

#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "support/ZRLogCapture.h"
#include "support/ZRWaitUntil.h"

#include <gtest/gtest.h>

namespace {

// Keeps every delivery instead of the last one, so a movie handed over twice shows up as a size of
// 2.
struct RecordingDelegate : ZRWebMoviePropertiesDelegate {
    QList<ZRWebMovieProperties> received;
    void setWebMovieProperties(const ZRWebMovieProperties& properties) override { received.append(properties); }
};

// The invisible page loader on the real web engine, with pages from the local
// server. Pages end quickly once they show a movie; the others wait out a
// shortened lifetime.
class ZRWebMovieLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRPointVideoSitesAt(server);
        defaults().setBool(true, QStringLiteral("ZRDebugLog"));
        ZRSelfDesctructingWebMovieLoader::setDestructionDelay(20);
        server.page("/page/video.html", "<html><body><video src=\"/media/clip.mp4\" autoplay muted></video></body></html>");
        server.page("/page/redirect.html", "<html><body><video src=\"/moved\" autoplay muted></video></body></html>");
        // The redirect target needs the server's address, so it is built when the request arrives.
        server.route("/moved", [this](const ZRTestHTTPRequest&) {
            return ZRTestHTTPResponse::redirect(server.url("/media/target.mp4").toEncoded());
        });
        // The framed address has no movie extension; only the file name in the response's
        // Content-Disposition header marks it as a movie.
        server.page("/page/attachment.html", "<html><body><iframe src=\"/get?id=7\"></iframe></body></html>");
        server.route("/get", [](const ZRTestHTTPRequest& request) {
            ZRTestHTTPResponse response = ZRTestHTTPResponse::file(request, "movie bytes");
            response.addHeader("Content-Disposition", "attachment; filename=\"clip.mp4\"");
            return response;
        });
        server.route("/media/", [](const ZRTestHTTPRequest& request) { return ZRTestHTTPResponse::file(request, "x"); });
        // The movie's address is absolute on purpose. A relative one would follow the page to
        // whatever host name it was opened under and would not be foreign to it.
        server.page("/one/watch", "<html><body><video src=\"" + server.address().toUtf8()
                + "/media/egg.mp4\" autoplay muted></video></body></html>");
        server.page("/page/nothing.html", "<html><body><p>No movie here.</p><img src=\"/media/poster.jpg\"></body></html>");
    }
    void TearDown() override
    {
        ZRSelfDesctructingWebMovieLoader::setDestructionDelay(60);
        // The server is a member and is destroyed after TearDown, so loaders get up to five
        // seconds to finish while it still answers.
        ZRWaitUntil([] { return ZRSelfDesctructingWebMovieLoader::numberOfLoaders() == 0; }, 5000);
    }
    static ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

    std::shared_ptr<RecordingDelegate> load(const QUrl& page)
    {
        auto delegate = std::make_shared<RecordingDelegate>();
        ZRSelfDesctructingWebMovieLoader::initWithProperties(ZRWebMovieProperties::withSiteURL(page))
            ->getWebMoviePropertiesForDelegate(delegate);
        // A time-out is recorded but does not stop the caller, so callers check the size before
        // they use first().
        EXPECT_TRUE(ZRWaitUntil([&] { return !delegate->received.isEmpty(); }, 30000)) << page.toString().toStdString();
        return delegate;
    }

    ZRTestHTTPServer server;
};

TEST_F(ZRWebMovieLoaderTest, TheFirstMovieThePageAsksForIsHandedOverOnce)
{
    const struct {
        const char* page;
        const char* movie;
    } cases[] = {
        { "/page/video.html", "/media/clip.mp4" },
        { "/page/redirect.html", "/media/target.mp4" },
        { "/page/attachment.html", "/get?id=7" }, // no movie extension, but its download name has one
    };
    for (const auto& c : cases) {
        const auto delegate = load(server.url(QString::fromLatin1(c.page)));
        ASSERT_EQ(delegate->received.size(), 1) << c.page;
        EXPECT_EQ(delegate->received.first().downloadURL(), server.url(QString::fromLatin1(c.movie))) << c.page;
        EXPECT_EQ(delegate->received.first().siteURL(), server.url(QString::fromLatin1(c.page)));
        // The count is checked again once the loader is gone, because ending its life must not
        // deliver a second result.
        EXPECT_TRUE(ZRWaitUntil([] { return ZRSelfDesctructingWebMovieLoader::numberOfLoaders() == 0; }));
        EXPECT_EQ(delegate->received.size(), 1) << c.page;
    }
}

TEST_F(ZRWebMovieLoaderTest, AForeignMovieOnAPageOfVideoSite1IsSkipped)
{
    ZRSelfDesctructingWebMovieLoader::setDestructionDelay(4);
    ZRLogCapture log;
    QUrl page = server.url(QStringLiteral("/one/watch?v=egg"));
    // The same server is reached under another name: the page is on localhost while its movie
    // stays on the server's own address, which makes the movie foreign.
    page.setHost(QStringLiteral("localhost"));
    const auto delegate = load(page);
    ASSERT_EQ(delegate->received.size(), 1);
    EXPECT_FALSE(delegate->received.first().hasDownloadURL());
    EXPECT_EQ(log.lines.filter(QStringLiteral("skipping cuckoo's egg movie")).size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_FALSE(server.requestsFor("/media/egg.mp4").isEmpty()); // the page did ask for it
}

TEST_F(ZRWebMovieLoaderTest, APageWithoutAMovieMakesALemon)
{
    ZRSelfDesctructingWebMovieLoader::setDestructionDelay(3);
    const auto movie = ZRMovieRepresentationOriginal::initWithURL(server.url(QStringLiteral("/page/nothing.html")), true);
    // Without this check the wait below would end at once for a movie that never started loading.
    ASSERT_TRUE(movie->isDownloading());
    ASSERT_TRUE(ZRWaitUntil([&] { return !movie->isDownloading(); }, 30000));
    EXPECT_TRUE(movie->isLemon());
    EXPECT_FALSE(server.requestsFor("/media/poster.jpg").isEmpty()); // images do not count
}

TEST(ZRWebMovieLoaderEmbed, Site11ClipsLoadThePlayerInAnIframe)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRTestHTTPServer server;
    ZRPointVideoSitesAt(server);
    const QString page = ZRSelfDesctructingWebMovieLoader::embedPageForClipID(QStringLiteral("Ab_9-x"));
    EXPECT_TRUE(page.contains(QStringLiteral("<iframe src=\"") + server.address()
        + QStringLiteral("/eleven/player?clip_id=Ab_9-x&amp;server=127.0.0.1:%1/eleven&amp;show_title=0").arg(server.port())))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("autoplay=1&amp;quality=hd")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Preview</title>")));
    // None of these IDs may reach the markup: a quote would end the src attribute, and "../up"
    // would change the path. A refusal is a null string, not an empty page.
    for (const char* clip : { "", "a\"b", "1<script>", "x y", "../up" })
        EXPECT_TRUE(ZRSelfDesctructingWebMovieLoader::embedPageForClipID(QString::fromLatin1(clip)).isNull()) << clip;
}

} // namespace
