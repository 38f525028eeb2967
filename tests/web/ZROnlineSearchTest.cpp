/*
 * Drives the online search against a local server that plays video site 11's search service, from
 * the signed request to the merged results and their download. A search runs in two steps: a
 * request dictionary is fetched into raw result nodes, then these are merged into the "Search"
 * dictionary of a container's record, provided its query is still the same. The tests enter this
 * path at different points: both steps in one call, each step alone, or the container's own query,
 * which needs the event loop. Most checks therefore read the record again after the call, or count
 * what the server was asked. The last test needs no server and looks at which service addresses
 * are accepted.
 */
#include "ZRVideoSitesFixture.h"

#include "acquisition/web/ZROnlineSearch.h"
#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"
#include "acquisition/web/ZRWebMovieResolver.h"
#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "support/ZRLogCapture.h"
#include "support/ZRWaitUntil.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Checks the signature of a received request the way a service would (form
// decoding, so a bare "+" would read as a space), with
// Python's own OAuth pieces: prints the query as the service reads it and whether
// the signature matches.
const char* kSignatureCheck = R"(
import sys, hmac, hashlib, base64, urllib.parse
target, endpoint, secret = sys.argv[1:4]
pairs = [p.split('=', 1) for p in target.split('?', 1)[1].split('&')]
values = {urllib.parse.unquote_plus(k): urllib.parse.unquote_plus(v) for k, v in pairs}
signature = values.pop('oauth_signature')
enc = lambda s: urllib.parse.quote(s, safe='-._~')
parameters = '&'.join(enc(k) + '=' + enc(v) for k, v in sorted(values.items()))
base = 'GET&' + enc(endpoint) + '&' + enc(parameters)
expected = base64.b64encode(hmac.new((enc(secret) + '&').encode(), base.encode(), hashlib.sha1).digest()).decode()
sys.stdout.write(values['query'] + '\n' + str(expected == signature))
)";

// Encodes a small red image in memory, so that the poster route answers with bytes that decode.
// With an undecodable body the poster would stay null and the wait in the poster test would run
// out.
QByteArray pngImage()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Video site 11's search service on the local server: 120 results in all, 50 a
// page, every result with three thumbnails of which the second is the poster.
class ZROnlineSearchTest : public ::testing::Test {
protected:
    // Deliberately no multiple of the page size of 50, so that the pages cover both a short one
    // and an empty one: page 3 holds results 101 to 120, page 4 none.
    static constexpr int kTotal = 120;

    // The defaults are reset before the sites are pointed at the server. The other way round the
    // reset would remove the addresses again, and without an address no search URL is made.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRPointVideoSitesAt(server);
        server.route("/eleven/api/rest/v2", [this](const ZRTestHTTPRequest& request) {
            // The target is parsed in its encoded form, as it came over the wire; the page number
            // is the one parameter this service looks at, so the signature is not checked here.
            const int page = QUrlQuery(QUrl::fromEncoded(request.target)).queryItemValue(QStringLiteral("page")).toInt();
            QByteArray xml = "<?xml version=\"1.0\"?><rsp stat=\"ok\"><videos page=\"" + QByteArray::number(page)
                + "\" total=\"" + QByteArray::number(kTotal) + "\">";
            // Page 2 runs from 51 to 100. Page 3 would end at 150 but is cut at 120, and page 4
            // starts at 151, so the loop does not run and the list is empty while the total still
            // says 120.
            for (int id = (page - 1) * 50 + 1; id <= std::min(page * 50, kTotal); ++id) {
                const QByteArray number = QByteArray::number(id);
                // The title carries an escaped ampersand to show that names are decoded. The
                // mobile address stands before the video address, so taking simply the first one
                // would give "/m" instead of "/eleven/<number>".
                xml += "<video id=\"" + number + "\"><title>Clip " + number + " &amp; more</title><duration>61</duration>"
                    + "<description>About " + number + "</description><urls><url type=\"mobile\">" + server.address().toUtf8()
                    + "/m</url><url type=\"video\">" + server.address().toUtf8() + "/eleven/" + number
                    + "</url></urls><thumbnails><thumbnail>" + server.address().toUtf8() + "/small.png</thumbnail>"
                    + "<thumbnail>" + server.address().toUtf8() + "/poster.png</thumbnail><thumbnail>"
                    + server.address().toUtf8() + "/large.png</thumbnail></thumbnails></video>";
            }
            return ZRTestHTTPResponse::withStatus("200 OK", xml + "</videos></rsp>");
        });
        // Only the poster has a route of its own; the small and large thumbnails are mere
        // addresses in the results. The number of requests for this path tells how often the
        // poster was loaded.
        server.route("/poster.png", [](const ZRTestHTTPRequest&) { return ZRTestHTTPResponse::withStatus("200 OK", pngImage()); });
    }

    // Puts the container into the state of a search under way. The query has to equal that of the
    // later request, since results for another query are dropped; "Searching" starts as true so
    // that a test can see the merge clear it.
    ZRLibraryContainer onlineContainer(const QString& query)
    {
        ZRLibraryContainer container = ZRLibraryContainer::create(QStringLiteral("Online"));
        container.record().setObject(ZRDictionary { { "Query", query }, { "Searching", true } }, QStringLiteral("Search"));
        return container;
    }
    // Only one of the two services is switched on, so each request leads to site 11's route alone.
    // The page number is passed as text.
    static ZRDictionary request(const QString& query, int page)
    {
        return ZRDictionary { { "Query", query }, { "Search Vimeo", true }, { "Search YouTube", false },
            { "Vimeo Page", QString::number(page) } };
    }
    // Fetches the dictionary from the record at each call, so that a check sees the state after
    // the latest merge. Changes made through the answer reach the record, which the test of the
    // outdated query relies on.
    static ZRDictionary search(const ZRLibraryContainer& container)
    {
        return container.record().dictionaryForKey(QStringLiteral("Search"));
    }

    // Every test gets a new fixture and with it a new server, so the request counts start at zero.
    ZRTestHTTPServer server;
};

// The signature is recomputed outside the program from the address as the server received it. An
// encoding error made the same way in signing and in sending would go unnoticed if the program
// checked itself.
TEST_F(ZROnlineSearchTest, SignaturesHoldForQueriesWithReservedAndForeignCharacters)
{
    ZRLogCapture log;
    // The first two queries hold characters that separate parameters or stand for a space in form
    // decoding. The third adds a letter of two UTF-8 bytes and the characters that end a path or a
    // query.
    for (const QString& query : { QStringLiteral("cats & dogs"), QStringLiteral("c+d=e"), QStringLiteral("\u00fcber/?#") }) {
        ZRLibraryContainer container = onlineContainer(query);
        container.getOnlineMatches(request(query, 1));
        // The server keeps the requests of the earlier rounds, so the last one belongs to this
        // query.
        const QByteArray target = server.requestsFor("/eleven/api/rest/v2").last().target;
        QProcess python;
        // The script takes the full address with its query, then the endpoint without it, then the
        // secret. The secret must be the "Consumer Secret" that the fixture stores, otherwise no
        // signature matches.
        python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(kSignatureCheck),
            server.address() + QString::fromLatin1(target), server.address() + QStringLiteral("/eleven/api/rest/v2"),
            QStringLiteral("fedcba9876543210") });
        ASSERT_TRUE(python.waitForFinished(10000));
        // The script writes no line break at the end, so the split gives exactly two parts, the
        // query and the verdict. A third, empty part would make the comparison fail.
        const QStringList answer = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
        EXPECT_EQ(answer, (QStringList { query, QStringLiteral("True") })) << target.constData();
        EXPECT_EQ(search(container).arrayForKey(QStringLiteral("Vimeo Matches")).count(), 50);
    }
    // Neither the key nor the secret nor a signed address is logged.
    for (const QString& line : log.lines) {
        // The second text is one half of the fixture's key, which repeats it twice, so a line with
        // only half the key is found as well.
        EXPECT_FALSE(line.contains(QStringLiteral("fedcba9876543210")) || line.contains(QStringLiteral("0123456789abcdef"))
            || line.contains(QStringLiteral("oauth_signature")))
            << line.toStdString();
    }
}

// Asks for one page after the other and checks that the matches add up in the record. The fourth
// request goes past the end on purpose.
TEST_F(ZROnlineSearchTest, PagesComeUntilTheServiceHasNoMore)
{
    ZRLibraryContainer container = onlineContainer(QStringLiteral("clips"));
    // Running totals, not page sizes: 50, then 50 more, then the 20 left over, then nothing new.
    const int expected[] = { 50, 100, 120, 120 };
    for (int page = 1; page <= 4; ++page) {
        container.getOnlineMatches(request(QStringLiteral("clips"), page));
        const ZRArray matches = search(container).arrayForKey(QStringLiteral("Vimeo Matches"));
        EXPECT_EQ(matches.count(), expected[page - 1]) << page;
        EXPECT_FALSE(search(container).boolForKey(QStringLiteral("Searching")));
        // The raw nodes are only the way from the fetch to the merge and must not stay in the
        // record.
        EXPECT_FALSE(search(container).containsKey(QStringLiteral("Vimeo XML Nodes")));
    }
    // The last page brought nothing new: the count is what is there, so no page is asked again.
    EXPECT_EQ(search(container).objectForKey(QStringLiteral("Vimeo Overall Count")), ZRValue("120"));
    const ZRArray matches = search(container).arrayForKey(QStringLiteral("Vimeo Matches"));
    // The first match is result 1 of page 1, so later pages were added behind it. The values below
    // can be traced to the XML that the route writes for that number.
    const auto first = matches.objectAtIndex(0).objectAs<ZRMovieRepresentationOnlineStub>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->site(), QStringLiteral("Vimeo"));
    EXPECT_EQ(first->URL(), server.url(QStringLiteral("/eleven/1")));
    EXPECT_EQ(first->displayName(), QStringLiteral("Clip 1 & more"));
    EXPECT_EQ(first->userSettings().stringForKey(ZRMovieUserSettings::MatchID), QStringLiteral("1"));
    EXPECT_EQ(first->userSettings().stringForKey(ZRMovieUserSettings::PosterImageURL), server.address() + QStringLiteral("/poster.png"));
    EXPECT_EQ(first->userSettings().stringForKey(ZRMovieUserSettings::WebMovieDescription), QStringLiteral("About 1"));
    // A result is a stub for a movie that is not here yet: it can be previewed, but to be played
    // it has to be downloaded first.
    EXPECT_TRUE(first->isOnlineItem());
    EXPECT_FALSE(first->canPlay());
    EXPECT_TRUE(first->canPlayPreview());
    // A page asked twice adds no result twice.
    container.getOnlineMatches(request(QStringLiteral("clips"), 1));
    // Results 1 to 50 are already there and are recognized, so the count stays at 120 instead of
    // growing to 170.
    EXPECT_EQ(search(container).arrayForKey(QStringLiteral("Vimeo Matches")).count(), 120);
}

// Here the container starts the search itself. The call returns before the results are there, and
// they arrive only while the event loop runs, hence the waits.
TEST_F(ZROnlineSearchTest, TheContainersQueryFetchesOnAThreadAndMergesOnTheMainThread)
{
    ZRLibraryContainer container(ZRDictionary { { "Type", "Container" }, { "Online", "Online" } });
    ASSERT_TRUE(container.isOnlineItem());
    container.sortedMovieChildrenForQuery(QStringLiteral("threads"), true, false);
    const auto matchCount = [&] { return search(container).arrayForKey(QStringLiteral("Vimeo Matches")).count(); };
    // Waits for the flag as well as the count, so that the next page is asked for only after the
    // first search has ended.
    ASSERT_TRUE(ZRWaitUntil([&] { return matchCount() == 50 && !search(container).boolForKey(QStringLiteral("Searching")); }));
    // With true as the last argument the same query goes on to the next page; with false, as in
    // the calls before and after, it answers what has been found.
    container.sortedMovieChildrenForQuery(QStringLiteral("threads"), true, true);
    EXPECT_TRUE(ZRWaitUntil([&] { return matchCount() == 100 && !search(container).boolForKey(QStringLiteral("Searching")); }));
    EXPECT_EQ(container.sortedMovieChildrenForQuery(QStringLiteral("threads"), true, false).count(), 100);
    // One request per page: the closing call with false has asked for nothing more.
    EXPECT_EQ(server.requestsFor("/eleven/api/rest/v2").size(), 2);
}

// The same stub is offered three times: opened while web movie loading is off, chosen to play
// while it is off, and opened once it is on. Only the last yields a movie.
TEST_F(ZROnlineSearchTest, DownloadingAResultMakesADownloadingMovieThatTakesItsDetails)
{
    ZRLibraryContainer container = onlineContainer(QStringLiteral("take"));
    container.getOnlineMatches(request(QStringLiteral("take"), 1));
    const ZRValue stub = search(container).arrayForKey(QStringLiteral("Vimeo Matches")).objectAtIndex(0);
    ZRMainController* controller = ZRMainController::defaultController();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->downloadMovieRepresentationOnlineStubs(ZRArray::create()));

    // Without web movie loading the site's pages are refused, and an alert says so.
    QStringList alerts;
    // Takes the place of the alert dialog, which would otherwise wait for a user. The runner
    // refers to the local list, so it has to be removed before the list goes out of scope.
    controller->setLibraryAlertRunner([&alerts](const QString& message, const QString&, const QStringList&) {
        alerts.append(message);
        return 0;
    });
    ZRArray made;
    controller->openMoviesWithURLs({}, {}, ZRArray { stub }, &made);
    EXPECT_TRUE(made.isNil() || made.isEmpty());
    // The alert may come after the call has returned, so the event loop has to run before the list
    // is checked.
    EXPECT_TRUE(ZRWaitUntil([&alerts] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList { "Web video download request ignored" });
    // Chosen to play, a result goes to the download instead (refused here as well).
    alerts.clear();
    EXPECT_FALSE(controller->chooseMovieRepresentation(stub, false, true, false));
    EXPECT_TRUE(ZRWaitUntil([&alerts] { return !alerts.isEmpty(); }));
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());
    controller->setLibraryAlertRunner({});
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
    // Shortens the life of the loader so that the wait for zero loaders at the end can succeed
    // within its 8 seconds. The delay is static and outlives this test.
    ZRSelfDesctructingWebMovieLoader::setDestructionDelay(1);
    controller->openMoviesWithURLs({}, {}, ZRArray { stub }, &made);
    ASSERT_EQ(made.count(), 1);
    const auto movie = made.objectAtIndex(0).objectAs<ZRMovieRepresentationOriginal>();
    const auto result = stub.objectAs<ZRMovieRepresentationOnlineStub>();
    ASSERT_TRUE(movie && result);
    // The download is a movie of its own and not the stub itself, yet it takes over the address,
    // the name, the description and the library ID.
    EXPECT_NE(movie.get(), result.get());
    EXPECT_TRUE(movie->isDownloading());
    EXPECT_FALSE(movie->isOnlineItem());
    EXPECT_EQ(movie->URL(), result->URL());
    EXPECT_EQ(movie->displayName(), QStringLiteral("Clip 1 & more"));
    EXPECT_EQ(movie->userSettings().stringForKey(ZRMovieUserSettings::WebMovieDescription), QStringLiteral("About 1"));
    EXPECT_EQ(movie->uniqueLibraryID(), result->uniqueLibraryID());
    // The movie is cancelled first; the page's resolution may still be running after that, so the
    // counters below are waited for.
    movie->cancelDownloadAndCleanUp(false, false, false);
    // The page's resolution and its loader end on their own.
    EXPECT_TRUE(ZRWaitUntil([] { return ZRWebMovieResolver::numberOfRunningResolutions() == 0; }, 8000));
    EXPECT_TRUE(ZRWaitUntil([] { return ZRSelfDesctructingWebMovieLoader::numberOfLoaders() == 0; }, 8000));
    // Later tests in the same process would otherwise run with the short delay.
    ZRSelfDesctructingWebMovieLoader::setDestructionDelay(60);
}

// Calls the fetch and the merge separately, so that the query can change between them, as it does
// when a user types on while a request is under way.
TEST_F(ZROnlineSearchTest, ResultsOfAnOutdatedQueryAreDropped)
{
    ZRLibraryContainer container = onlineContainer(QStringLiteral("old"));
    const ZRDictionary results = ZROnlineSearch::resultsForRequest(request(QStringLiteral("old"), 1));
    EXPECT_EQ(results.arrayForKey(QStringLiteral("Vimeo XML Nodes")).count(), 50);
    // Alters the record itself through the shared dictionary; the results in hand still carry the
    // query "old".
    search(container).setObject(QStringLiteral("new"), QStringLiteral("Query"));
    ZROnlineSearch::storeOnlineMatches(container, results);
    EXPECT_FALSE(search(container).containsKey(QStringLiteral("Vimeo Matches")));
    // The flag stays set because it now belongs to the search for "new", which these results do
    // not end.
    EXPECT_TRUE(search(container).boolForKey(QStringLiteral("Searching")));
}

// The route gives all results the same poster address, so the second stub can be served from what
// the first one loaded.
TEST_F(ZROnlineSearchTest, TwoStubsWithOnePosterLoadItOnce)
{
    // The cache is shared by all stubs and survives a test, so an image left there could hide the
    // load that is counted here.
    ZRMovieRepresentationOnlineStub::clearPosterImageCache();
    ZRLibraryContainer container = onlineContainer(QStringLiteral("posters"));
    container.getOnlineMatches(request(QStringLiteral("posters"), 1));
    const ZRArray matches = search(container).arrayForKey(QStringLiteral("Vimeo Matches"));
    const auto first = matches.objectAtIndex(0).objectAs<ZRMovieRepresentationOnlineStub>();
    const auto second = matches.objectAtIndex(1).objectAs<ZRMovieRepresentationOnlineStub>();
    ASSERT_TRUE(first && second);
    // The first call finds no image and starts the load; it answers null at once instead of
    // waiting.
    EXPECT_TRUE(first->posterImageInstanceOnly(true, true, false, false).isNull());
    ASSERT_TRUE(ZRWaitUntil([&] { return !first->posterImageInstanceOnly(true, true, false, false).isNull(); }));
    // Asked without any wait, so the image must come from the cache and not from a second request.
    EXPECT_FALSE(second->posterImageInstanceOnly(true, true, false, false).isNull());
    EXPECT_EQ(server.requestsFor("/poster.png").size(), 1);
}

TEST(ZROnlineSearchAddresses, ServicesAreAskedOverHttpsOrOnThisMachineOnly)
{
    // HTTPS is accepted for any host, plain HTTP only for this machine under its three usual
    // names. The FTP case shows that a local host does not make up for another scheme.
    const std::pair<const char*, bool> cases[] = { { "https://search.example/api", true },
        { "http://127.0.0.1:8080/api", true }, { "http://localhost/api", true }, { "http://[::1]/api", true },
        { "http://search.example/api", false }, { "ftp://127.0.0.1/api", false }, { "file:///api", false } };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(ZROnlineSearch::isServiceURL(QUrl(QString::fromLatin1(address))), expected) << address;
    // An empty address or key is never asked.
    ZRTestEnvironment::resetUserDefaults();
    ZRUserDefaults::standardUserDefaults().setObject(
        ZRDictionary { { "11", ZRDictionary { { "Address", "https://search.example" } } } }, QStringLiteral("Video Sites"));
    EXPECT_FALSE(ZROnlineSearch::vimeoSearchURL(QStringLiteral("q"), QStringLiteral("1"), QStringLiteral("n"), 1).isEmpty());
    ZRUserDefaults::standardUserDefaults().setObject(
        ZRDictionary { { "11", ZRDictionary { { "Address", "http://search.example" } } } }, QStringLiteral("Video Sites"));
    // The same call as before with only the scheme changed, so the empty answer is due to the
    // address being refused.
    EXPECT_TRUE(ZROnlineSearch::vimeoSearchURL(QStringLiteral("q"), QStringLiteral("1"), QStringLiteral("n"), 1).isEmpty());
    ZRTestEnvironment::resetUserDefaults();
    EXPECT_TRUE(ZROnlineSearch::vimeoSearchURL(QStringLiteral("q"), QStringLiteral("1"), QStringLiteral("n"), 1).isEmpty());
}

} // namespace
