/*
 * Runs real downloads against a local server and checks the files, the settings and the requests
 * they leave behind. A movie is made from an address and either starts at once or waits for
 * kickOffDownload; it then passes through the shared queue, in some cases after its page has been
 * resolved, and ends with a local file or as a lemon. Progress needs the event loop, so the tests
 * start something, wait for a condition and then look at both the movie and the server. The queue
 * and its counters are static, which is why the fixture cancels its movies and waits for quiet
 * after each test. The last test uses no transfer and checks only the names taken from addresses.
 */
#include "ZRVideoSitesFixture.h"

#include "acquisition/web/ZRWebMovieResolver.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "support/ZRFakeNotificationServer.h"
#include "support/ZRLogCapture.h"
#include "support/ZRWaitUntil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Settings = ZRMovieUserSettings;

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The size is also the seed, so a given size yields the same bytes in every run and a failure can
// be repeated. The bytes may start uninitialized because the loop overwrites each of them.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = char(generator.generate() & 0xFF);
    return bytes;
}

// Comparing hashes keeps a failure message at 64 characters a side instead of 320 KB of random
// bytes.
QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// A file that cannot be opened reads as empty, so a missing download shows up as a mismatch with
// the expected content.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Movies downloaded from the local server: "/slow/<name>" trickles the content
// (16 KB every 20 ms), "/fast/<name>" sends it at once, "/norange/<name>" trickles
// and ignores Range.
class ZRWebDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRPointVideoSitesAt(server);
        defaults().setBool(true, QStringLiteral("Omit Web Download Tag"));
        // Partial files of an earlier test would upset those that look into this folder, such as
        // the one that expects it to be empty.
        QDir(ZRMovieRepresentationOriginal::intermediateDownloadTargetBasePath()).removeRecursively();
        for (const QByteArray kind : { "slow", "fast", "norange" }) {
            // The handler runs long after the loop has moved on, so it holds its own copy of the
            // kind. The content is reached through the fixture, which has to outlive the server's
            // work.
            server.route("/" + kind + "/", [this, kind](const ZRTestHTTPRequest& request) {
                ZRTestHTTPResponse response = ZRTestHTTPResponse::file(request, content, kind != "norange");
                if (kind != "fast") {
                    // 320 KB in slices of 16 KB are 20 slices, at 20 ms each about 400 ms. That is
                    // long enough for downloads to overlap and to be cancelled halfway.
                    response.sliceSize = 16 * 1024;
                    response.sliceIntervalMs = 20;
                }
                return response;
            });
        }
        // The name offered here has a step to the parent folder and an extension in capitals;
        // neither may reach the movie as it stands.
        server.route("/named", [](const ZRTestHTTPRequest& request) {
            ZRTestHTTPResponse response = ZRTestHTTPResponse::file(request, "tiny");
            response.addHeader("Content-Disposition", "attachment; filename=\"../clip.MP4\"");
            return response;
        });
    }
    // Cancels first and waits afterwards, since a resolution or transfer still running would count
    // in the next test, where the numbers of active and queued downloads are checked. Cancelling a
    // movie that has already ended is part of the normal course here.
    void TearDown() override
    {
        for (const Movie& movie : movies)
            movie->cancelDownloadAndCleanUp(false, false, false);
        ZRWaitUntil([] { return ZRWebMovieResolver::numberOfRunningResolutions() == 0; });
        // Ended downloads are counted on the next pass of the event loop.
        ZRWaitUntil([] { return !ZRMovieRepresentationPrototype::isLoading(); }, 1000);
    }

    // Passing true starts the download or queues it at once. The movie is also put into the list,
    // without which neither waitForAll nor TearDown would know of it.
    Movie download(const QString& kind, const QString& name)
    {
        Movie movie = ZRMovieRepresentationOriginal::initWithURL(
            server.url(u'/' + kind + u'/' + name + QStringLiteral(".mp4")), true);
        movies.append(movie);
        return movie;
    }
    // Only says that no movie in the list is downloading any more. A failed download ends the wait
    // too, so callers have to check the result themselves, and a movie cancelled for resuming
    // still counts as downloading.
    bool waitForAll(int milliseconds = 20000)
    {
        return ZRWaitUntil(
            [this] {
                for (const Movie& movie : movies) {
                    if (movie->isDownloading())
                        return false;
                }
                return true;
            },
            milliseconds);
    }

    // Declared before the server and so destroyed after it, because the route handlers read it.
    const QByteArray content = randomBytes(320 * 1024);
    ZRTestHTTPServer server;
    QList<Movie> movies;
};

// Two more movies than the default limit of four, so that the queue has to move on by itself as
// downloads end.
TEST_F(ZRWebDownloadTest, SixMoviesDownloadFourAtATimeAndArriveWhole)
{
    // Gives the notification server a new name each time the test is repeated in one process.
    static int serverNumber = 0;
    FakeNotificationServer notifications(QStringLiteral("web-download-notifications-%1").arg(++serverNumber));
    for (int number = 1; number <= 6; ++number)
        download(QStringLiteral("slow"), QStringLiteral("movie%1").arg(number));
    // Checked before the event loop has run, so none of the slow transfers can have ended: of six
    // movies four are active and two wait.
    EXPECT_EQ(ZRMovieRepresentationPrototype::numberOfActiveDownloads(), 4);
    EXPECT_EQ(ZRMovieRepresentationPrototype::downloadQueue().count(), 2);
    ASSERT_TRUE(waitForAll());
    // The peak as the server saw it. It shows that the limit held the whole time, also when the
    // waiting movies moved up, and not just at the start.
    EXPECT_EQ(server.mostFilesAtOnce(), 4);
    QStringList bodies;
    for (const Movie& movie : movies) {
        EXPECT_FALSE(movie->isLemon()) << movie->description().toStdString();
        // On success the movie's address changes from the server to the finished file; the address
        // it came from is kept in the settings, as checked below.
        ASSERT_TRUE(movie->URL().isLocalFile());
        EXPECT_EQ(sha256(contentsOf(movie->URL().toLocalFile())), sha256(content));
        EXPECT_TRUE(movie->userSettings().stringForKey(Settings::OriginalURL).startsWith(server.url("/slow/").toString()));
        bodies.append(movie->displayName());
    }
    EXPECT_TRUE(ZRWaitUntil([&] { return notifications.calls().size() == 6; }));
    for (const auto& call : notifications.calls())
        EXPECT_EQ(call.summary, QStringLiteral("Download Complete"));
    EXPECT_TRUE(ZRWaitUntil([] { return !ZRMovieRepresentationPrototype::isLoading(); }));
}

// First reads the setting in its different forms, then lets six downloads show that no limit
// really means none.
TEST_F(ZRWebDownloadTest, ZeroOrTwelveConcurrentDownloadsMeanNoLimit)
{
    struct {
        std::optional<int> setting;
        int expected;
        // For the pop-up no limit is given as 0, while the queue gets the largest int to compare
        // with. So 12 reads as 0 here, but 9 stays 9 in both.
        int forPopUp;
    } cases[] = { { std::nullopt, 4, 4 }, { 1, 1, 1 }, { 9, 9, 9 }, { 0, std::numeric_limits<int>::max(), 0 },
        { 12, std::numeric_limits<int>::max(), 0 }, { -3, std::numeric_limits<int>::max(), 0 } };
    for (const auto& c : cases) {
        // An absent value means the default of 4, whereas a stored 0 means no limit, so the first
        // case has to remove the key instead of storing something.
        if (c.setting)
            defaults().setInteger(*c.setting, QStringLiteral("Number Of Concurrent Downloads"));
        else
            defaults().removeObjectForKey(QStringLiteral("Number Of Concurrent Downloads"));
        EXPECT_EQ(ZRMovieRepresentationPrototype::numberOfConcurrentDownloadsForSetting(false), c.expected);
        EXPECT_EQ(ZRMovieRepresentationPrototype::numberOfConcurrentDownloadsForSetting(true), c.forPopUp);
    }
    ZRMovieRepresentationPrototype::setNumberOfConcurrentDownloads(12);
    for (int number = 1; number <= 6; ++number)
        download(QStringLiteral("slow"), QStringLiteral("free%1").arg(number));
    EXPECT_TRUE(ZRMovieRepresentationPrototype::downloadQueue().isEmpty());
    ASSERT_TRUE(waitForAll());
    // Six slow transfers of about 400 ms each start together, so the server must have seen all of
    // them at once.
    EXPECT_EQ(server.mostFilesAtOnce(), 6);
}

// Stops a download partway, keeps what has arrived and starts it again. The second request must
// ask only for the rest, and the joined file must equal the original.
TEST_F(ZRWebDownloadTest, ACancelledDownloadResumesWithARange)
{
    const Movie movie = download(QStringLiteral("slow"), QStringLiteral("resumed"));
    // More than 64 KB are over 4 of the 20 slices: there is something to resume, and most of the
    // file is still to come.
    ASSERT_TRUE(ZRWaitUntil([&] { return movie->downloadBytes() > 64 * 1024; }));
    // Read before the cancel, so that the file left behind can be found by the path used during
    // the transfer.
    const QString partial = movie->intermediateDownloadTargetPath();
    ASSERT_TRUE(movie->cancelDownloadAndCleanUp(false, true, true));
    EXPECT_TRUE(movie->isDownloading()); // it resumes with the next library load
    // This size is where the second request has to begin. With 81920 bytes on disk the header must
    // read "bytes=81920-", as ranges count from zero.
    const qint64 partialSize = QFileInfo(partial).size();
    ASSERT_GT(partialSize, 0);
    ASSERT_LT(partialSize, content.size());
    // The path is stored with the home folder shortened to a tilde, so it has to be abbreviated
    // before comparing.
    EXPECT_EQ(movie->userSettings().stringForKey(Settings::ResumePath), stringByAbbreviatingWithTildeInPath(partial));
    EXPECT_TRUE(movie->userSettings().containsKey(Settings::ResumeData));

    ZRMovieRepresentationPrototype::kickOffDownload(movie);
    ASSERT_TRUE(waitForAll());
    const auto requests = server.requestsFor("/slow/resumed.mp4");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests.first().hasHeader("Range"));
    EXPECT_EQ(requests.last().header("Range"), "bytes=" + QByteArray::number(partialSize) + "-");
    // With If-Range the server sends the rest only if the file still has this tag, and otherwise
    // the whole file. This keeps parts of two versions from being joined.
    EXPECT_EQ(requests.last().header("If-Range"), "\"movra-test\"");
    EXPECT_EQ(sha256(contentsOf(movie->URL().toLocalFile())), sha256(content));
    // Once the file is complete the resume entries must go, or a later start would take them for
    // an unfinished download.
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::ResumeData));
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::ResumesDownload));
}

// The server answers the range request with the file from its first byte. Adding that to the
// partial file would make it too long and change its hash, so the part already there has to be
// given up.
TEST_F(ZRWebDownloadTest, AServerIgnoringTheRangeGivesTheWholeFileOnce)
{
    const Movie movie = download(QStringLiteral("norange"), QStringLiteral("whole"));
    ASSERT_TRUE(ZRWaitUntil([&] { return movie->downloadBytes() > 64 * 1024; }));
    ASSERT_TRUE(movie->cancelDownloadAndCleanUp(false, true, true));
    ZRMovieRepresentationPrototype::kickOffDownload(movie);
    ASSERT_TRUE(waitForAll());
    EXPECT_TRUE(server.requestsFor("/norange/whole.mp4").last().hasHeader("Range"));
    EXPECT_EQ(sha256(contentsOf(movie->URL().toLocalFile())), sha256(content));
}

// The resume path comes from stored settings and may point anywhere. A file outside the downloads
// folder must be neither continued nor overwritten; the download starts anew elsewhere.
TEST_F(ZRWebDownloadTest, AResumePathOutsideTheDownloadsFolderIsLeftAlone)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString outside = folder->filePath(QStringLiteral("precious.mp4"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("do not touch");
    file.close();
    const QString link = ZRMovieRepresentationOriginal::intermediateDownloadTargetBasePath() + QStringLiteral("/link.mp4");
    ASSERT_TRUE(QFile::link(outside, link));
    // The link lies inside the downloads folder but leads out of it, so comparing the path's
    // beginning alone would accept it. Only following the link reveals the target.
    for (const QString& resumePath : { outside, link }) {
        // Passing false leaves the download unstarted, so that the resume entries can be set
        // before kickOffDownload reads them.
        Movie movie = ZRMovieRepresentationOriginal::initWithURL(server.url(QStringLiteral("/fast/outside.mp4")), false);
        movies.append(movie);
        movie->userSettings().setObject(resumePath, Settings::ResumePath);
        // Address and tag fit the file on the server, so the path is the only reason left to
        // refuse the resume.
        movie->userSettings().setObject(
            ZRDictionary { { "URL", server.url("/fast/outside.mp4").toString() }, { "ETag", "\"movra-test\"" } },
            Settings::ResumeData);
        ZRMovieRepresentationPrototype::kickOffDownload(movie);
        ASSERT_TRUE(waitForAll());
        EXPECT_EQ(contentsOf(outside), "do not touch");
        // Without a range the file is fetched from its beginning, which shows that the size of the
        // outside file was not used as an offset.
        EXPECT_FALSE(server.requestsFor("/fast/outside.mp4").last().hasHeader("Range"));
        EXPECT_EQ(sha256(contentsOf(movie->URL().toLocalFile())), sha256(content));
        EXPECT_NE(movie->URL().toLocalFile(), outside);
        EXPECT_FALSE(movie->userSettings().containsKey(Settings::ResumePath));
    }
}

// Cancels in the stage before the transfer, when only the site's page is being read. The
// resolution may finish, but its result must not start anything.
TEST_F(ZRWebDownloadTest, ADownloadCancelledWhileItsPageResolvesNeverTransfers)
{
    defaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
    // The page comes slowly, so that the cancel falls into its resolution.
    server.route("/one/watch", [](const ZRTestHTTPRequest&) {
        ZRTestHTTPResponse response
            = ZRTestHTTPResponse::page("<title>Late</title><![CDATA[ x(\"video_id=LATE\") ]]>" + QByteArray(2000, ' '));
        // The page has a little over 2000 bytes, so slices of 100 bytes every 20 ms stretch it
        // over about 400 ms, and the cancel comes well before its end.
        response.sliceSize = 100;
        response.sliceIntervalMs = 20;
        return response;
    });
    Movie movie = ZRMovieRepresentationOriginal::initWithURL(server.url(QStringLiteral("/one/watch?v=late")), true);
    movies.append(movie);
    ASSERT_TRUE(movie->isResolving());
    ASSERT_TRUE(movie->cancelDownloadAndCleanUp(false, false, true));
    // Waiting for the resolution to end matters: checking right after the cancel would miss a
    // transfer started by its late result.
    ASSERT_TRUE(ZRWaitUntil([] { return ZRWebMovieResolver::numberOfRunningResolutions() == 0; }));
    EXPECT_TRUE(ZRWaitUntil([] { return !ZRMovieRepresentationPrototype::isLoading(); }));
    EXPECT_FALSE(movie->isResolving());
    EXPECT_FALSE(movie->isCurrentlyDownloading());
    // The address from which the video itself would be fetched was never asked for.
    EXPECT_TRUE(server.requestsFor("/one/get_video").isEmpty());
    EXPECT_EQ(ZRMovieRepresentationPrototype::numberOfActiveDownloads(), 0);
}

// Two addresses are refused for their scheme before any transfer, the third fails at the server.
// All three become lemons, but only the last is reported.
TEST_F(ZRWebDownloadTest, UnusableAddressesAndErrorsMakeLemonsWithoutFiles)
{
    static int serverNumber = 0;
    FakeNotificationServer notifications(QStringLiteral("web-failure-notifications-%1").arg(++serverNumber));
    ZRLogCapture log;
    const QList<QUrl> urls { QUrl(QStringLiteral("ftp://127.0.0.1/x.mp4")), QUrl(QStringLiteral("file:///etc/x.mp4")),
        server.url(QStringLiteral("/missing.mp4")) };
    for (const QUrl& url : urls) {
        Movie movie = ZRMovieRepresentationOriginal::initWithURL(url, false);
        movies.append(movie);
        ZRMovieRepresentationPrototype::kickOffDownload(movie);
    }
    ASSERT_TRUE(waitForAll());
    for (const Movie& movie : movies) {
        EXPECT_TRUE(movie->isLemon()) << movie->URLString().toStdString();
        // The file address is local from the start, so being local proves nothing. What must not
        // appear is a file under the home folder.
        EXPECT_FALSE(movie->URL().isLocalFile() && movie->URL().toLocalFile().startsWith(QDir::homePath()));
    }
    EXPECT_TRUE(QDir(ZRMovieRepresentationOriginal::intermediateDownloadTargetBasePath())
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());
    // The transfer that failed at the server is logged and told; the refused ones never started.
    EXPECT_EQ(log.lines.filter(QStringLiteral("download error")).size(), 1);
    // One call for three lemons. Waiting for exactly one would also fail if the refused addresses
    // had been announced before the failed transfer.
    EXPECT_TRUE(ZRWaitUntil([&] { return notifications.calls().size() == 1; }));
    EXPECT_EQ(notifications.calls().value(0).summary, QStringLiteral("Download Failed"));
    EXPECT_TRUE(ZRWaitUntil([] { return !ZRMovieRepresentationPrototype::isLoading(); }));
}

// Looks at the header the server really received for each form of the setting, then asks directly
// for the agent meant for another host.
TEST_F(ZRWebDownloadTest, TheUserAgentSent)
{
    ZRDictionary sites = defaults().dictionaryForKey(QStringLiteral("Video Sites"));
    // Makes the test server count as the trailer site, port included, which is what brings the
    // QuickTime prefix into the built-in agent.
    defaults().setObject(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("Trailer Site Host"));
    struct {
        const char* name;
        // No value and an empty one are different cases: without the key the built-in agent is
        // sent, with an empty text just the plain "Mozilla/5.0".
        std::optional<QString> custom;
        QRegularExpression expected;
    } cases[] = {
        { "built-in", std::nullopt, QRegularExpression(QStringLiteral("^QuickTime/7\\.6\\.6 Mozilla/5\\.0 \\(Macintosh; Mac OS X\\) Version/\\S+ Movra/\\S+$")) },
        { "custom", QStringLiteral("Agent 7"), QRegularExpression(QStringLiteral("^Agent 7$")) },
        { "empty", QString(""), QRegularExpression(QStringLiteral("^Mozilla/5\\.0$")) },
    };
    for (const auto& c : cases) {
        if (c.custom)
            defaults().setObject(*c.custom, QStringLiteral("Custom User Agent"));
        else
            defaults().removeObjectForKey(QStringLiteral("Custom User Agent"));
        // The case's name becomes the file name, so the request looked up below belongs to this
        // case alone.
        download(QStringLiteral("fast"), QString::fromLatin1(c.name));
        ASSERT_TRUE(waitForAll());
        const QString agent = QString::fromLatin1(server.requestsFor("/fast/" + QByteArray(c.name) + ".mp4").last().header("User-Agent"));
        EXPECT_TRUE(c.expected.match(agent).hasMatch()) << c.name << ": " << agent.toStdString();
    }
    // Other hosts get the built-in agent without the trailer site's prefix.
    defaults().removeObjectForKey(QStringLiteral("Custom User Agent"));
    // The server no longer matches the trailer host, so the prefix has to vanish. The opening
    // parenthesis in the check tells the built-in agent from the short one used for an empty
    // setting.
    defaults().setObject(QStringLiteral("trailers.invalid"), QStringLiteral("Trailer Site Host"));
    EXPECT_TRUE(ZRMovieRepresentationOriginal::userAgentForURL(server.url("/fast")).startsWith(QStringLiteral("Mozilla/5.0 (")));
}

TEST_F(ZRWebDownloadTest, ContentDispositionNamesTheMovie)
{
    // The address has no extension, so the one checked below can only come from the response's
    // header.
    Movie movie = ZRMovieRepresentationOriginal::initWithURL(server.url(QStringLiteral("/named?page")), true);
    movies.append(movie);
    ASSERT_TRUE(waitForAll());
    EXPECT_FALSE(movie->isLemon());
    // Takes what follows the last dot. The header says "MP4", so the lower case shows that the
    // extension was normalized.
    EXPECT_EQ(movie->displayNameWithExtension(true).section(u'.', -1), QStringLiteral("mp4"));
    EXPECT_EQ(contentsOf(movie->URL().toLocalFile()), "tiny");
}

// Reads the texts once before any data has arrived and once in the middle of the transfer.
TEST_F(ZRWebDownloadTest, StatusTextsFollowTheTransfer)
{
    const Movie movie = download(QStringLiteral("slow"), QStringLiteral("status"));
    // The event loop has not run since the start, so no byte can have been counted yet.
    EXPECT_EQ(movie->longDownloadStatus(), QStringLiteral("Download pending"));
    EXPECT_EQ(movie->shortDownloadStatus(), QStringLiteral("\u2026"));
    // A fifth of 320 KB is 64 KB, or 4 slices. Beyond that the percentage is known, and enough of
    // the file remains for the texts to be read while the transfer is still running.
    ASSERT_TRUE(ZRWaitUntil([&] { return movie->downloadFraction() > 0.2f; }));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+%$")).match(movie->shortDownloadStatus()).hasMatch())
        << movie->shortDownloadStatus().toStdString();
    EXPECT_TRUE(movie->longDownloadStatus().contains(QStringLiteral(" of "))) << movie->longDownloadStatus().toStdString();
    ASSERT_TRUE(waitForAll());
}

// Each site keeps the name in another place of its address: in a query item, in a path segment or
// after a colon. The movies are made without starting a download, so the addresses are only taken
// apart and never asked for.
TEST(ZRWebDownloadNames, NamesComeFromTheSitesPages)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRTestHTTPServer server;
    ZRPointVideoSitesAt(server);
    // What follows the name must be cut off, be it another parameter, a further segment or an
    // extension. Site nine is special in that "clip.html" becomes "clip.divx". The last address
    // belongs to none of the sites and falls back to its file name without the extension.
    const std::pair<QString, QString> cases[] = {
        { "/one/watch?v=abc&feature=x", "abc" },
        { "/three/watch/ID3&x", "ID3" },
        { "/four/video/holiday/more", "holiday" },
        { "/five/videos/V5/x", "V5" },
        { "/six/play?videoid=V6&a=1", "V6" },
        { "/seven/video:V7?x", "V7" },
        { "/eight/live/show.php", "show" },
        { "/nine/video/V9/clip.html", "clip.divx" },
        { "/two/play?docid=D2&hl=en", "D2" },
        { "/other/folder/Film.mov?x=1", "Film" },
    };
    for (const auto& [path, expected] : cases) {
        const Movie movie = ZRMovieRepresentationOriginal::initWithURL(server.url(path), false);
        EXPECT_EQ(movie->downloadNameWithUniqueFallBack(false, false), expected) << path.toStdString();
    }
    // No usable name: none, or a UUID with the fallback.
    const Movie nameless = ZRMovieRepresentationOriginal::initWithURL(server.url(QStringLiteral("/one/watch?x=1")), false);
    // The address has a query but no "v" in it. Without the fallback the answer is null, so a
    // caller has to be ready for that.
    EXPECT_TRUE(nameless->downloadNameWithUniqueFallBack(false, false).isNull());
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens, together 36 characters without
    // braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Fa-f-]{36}$"))
                    .match(nameless->downloadNameWithUniqueFallBack(true, false))
                    .hasMatch());
}

} // namespace
