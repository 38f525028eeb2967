/*
 * Resolves page addresses to movie files and names against one local server that plays all the
 * video sites. The fixture points the site settings at that server and registers the documents
 * each site branch fetches, and a table pairs each page with the file and name it must give. Table
 * and routes depend on each other, so a changed path or title has to be changed in both. The later
 * tests need no site: they check file names, HTML entities, page titles and lengths from HEAD
 * requests directly.
 */
#include "ZRVideoSitesFixture.h"

#include "acquisition/web/ZRHTTPHeadResponseGetter.h"
#include "acquisition/web/ZRWebMovieLoading.h"
#include "acquisition/web/ZRWebMovieResolver.h"
#include "support/ZRWaitUntil.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A page, its server route and what resolving it must give.
struct SiteCase {
    const char* name;
    const char* pageURL;        // path and query on the server
    const char* expectedFile;   // path and query of the Download URL; nullptr: none
    const char* expectedName;   // nullptr: no "Name"
};

// Every site branch, with the documents it fetches served at the paths it asks.
// "%P" stands for the server's port.
const SiteCase kSiteCases[] = {
    { "site 1, id in the CDATA section", "/one/watch?v=cdata", "/one/get_video?video_id=CD1", "Cats & Dogs.flv" },
    { "site 1, stream map prefers itag 22 over 18, skips webm", "/one/watch?v=map", "/one/22.mp4", "Streams.mp4" },
    { "site 1, a stream without signature takes its sig field", "/one/watch?v=sig", "/one/18.mp4?id=1&signature=ABC",
        "Signed.mp4" },
    { "site 1, only unknown itags: the largest", "/one/watch?v=other", "/one/45.flv", "Others.flv" },
    { "site 1, map not quoted", "/one/watch?v=unquoted", "/one/5.flv", "Plain.flv" },
    { "site 1, token form: the longer HEAD wins", "/one/watch?v=tok", "/one/get_video?video_id=tok&t=TOK2&fmt=18",
        "Token.mp4" },
    { "site 2, in the page", "/two/videoplay?docid=D1", "/two/m.flv", "Clip.flv" },
    { "site 2, in the hosted document", "/two/videoplay?docid=D2", "/two/h.flv", "Hosted.flv" },
    { "site 3, the V parameter after redirects", "/three/watch/ID3", "/three/m3.flv", "Redirected.flv" },
    { "site 4, the video variable on the site's address", "/four/video/holiday", "/four/m4.flv", "Holiday.flv" },
    { "site 4, a file URL in the page is never taken", "/four/video/local", nullptr, "Local.flv" },
    { "site 5, the player service", "/five/videos/V5/x", "/five/m5.flv", "Big Show.flv" },
    { "site 6, the video_n document", "/six/play?videoid=V6", "/six/m6.flv", "Funny Cat.flv" },
    { "site 7, the moogaloop file", "/seven/video:V7", "/seven/m7.flv", "Joke.flv" },
    { "site 7, the clip details", "/seven/video:W7", "/seven/w7.flv", "Joke.flv" },
    { "site 8, the configuration", "/eight/show", "/eight/m8.flv", "Live.flv" },
    { "site 8, path and mid", "/eight/old", "/eight/video/flash8/p8/m8.flv", "Old.flv" },
    { "site 9, the divx file", "/nine/video/V9/name", "/nine/V9/.divx", nullptr },
    { "site 10, the REST details", "/ten/watch/V10?x=1", "/ten/m10.m4v", "Cars.m4v" },
    { "site 11 takes site 2's branch", "/eleven/12345", nullptr, "Eleven.flv" },
};

// Each page's title supplies the expected name, while its body, or a document found through it,
// supplies the file's address.
class ZRWebMovieResolutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The site settings live in the user defaults, so the reset has to come before they are
        // pointed at the server; the other way round no page would match a site.
        ZRTestEnvironment::resetUserDefaults();
        ZRPointVideoSitesAt(server);
        // With this switch off, the site pages are not fetched at all.
        defaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
        const QByteArray at = "127.0.0.1:" + QByteArray::number(server.port());
        const QByteArray address = "http://" + at;
        const QByteArray escapedAddress = QByteArray(address).toPercentEncoding();

        // Site 1: one route, the query chooses the page.
        const auto stream = [&](const QByteArray& tag, const QByteArray& type, const QByteArray& url,
                                const QByteArray& more = QByteArray()) {
            return "itag=" + tag + more + "\\u0026type=video/" + type + "\\u0026url=" + address + url;
        };
        QHash<QByteArray, QByteArray> site1 {
            { "v=cdata", "<title>localhost - Cats &amp; Dogs</title><script><![CDATA[ load(\"swf?video_id=CD1\") ]]>" },
            { "v=map", "<title>Streams - localhost</title>\"url_encoded_fmt_stream_map\": \""
                    + stream("18", "mp4", "/one/18.mp4") + "," + stream("22", "mp4", "/one/22.mp4") + ","
                    + stream("43", "webm", "/one/43.webm") + "\"\nfullscreenUrl = \"/x?video_id=map&t=TOK1\";" },
            { "v=sig", "<title>Signed</title>\"url_encoded_fmt_stream_map\": \""
                    + stream("18", "mp4", "/one/18.mp4?id=1", "\\u0026sig=ABC") + "\"" },
            { "v=other", "<title>Others</title>\"url_encoded_fmt_stream_map\": \""
                    + stream("43", "x-flv", "/one/43.flv") + "," + stream("45", "x-flv", "/one/45.flv") + "\"" },
            { "v=unquoted", "<title>Plain</title>url_encoded_fmt_stream_map=" + stream("5", "x-flv", "/one/5.flv")
                    + "\\u0026amp;rest" },
            { "v=tok", "<title>Token</title><script>var swfArgs = {\"t\": \"TOK2\", \"k\": 1};</script>" },
        };
        // The table is copied into the lambda because it is local to SetUp, while the route runs
        // later. The key is the text after "?", and an unlisted query gives an empty page.
        server.route("/one/watch", [site1](const ZRTestHTTPRequest& request) {
            return ZRTestHTTPResponse::page(site1.value(request.target.mid(request.target.indexOf('?') + 1)));
        });
        // The two candidates of the token form: the MP4 one is longer.
        server.route("/one/get_video", [](const ZRTestHTTPRequest& request) {
            // The lengths 2000 and 1000 are what decides the token case. If they were equal, the
            // test would no longer show that the longer candidate wins.
            return ZRTestHTTPResponse::withStatus("200 OK", QByteArray(request.target.contains("fmt=18") ? 2000 : 1000, 'x'));
        });

        server.route("/two/videoplay", [escapedAddress](const ZRTestHTTPRequest& request) {
            if (request.target.contains("D1"))
                return ZRTestHTTPResponse::page("<title>Clip - Site2 video</title>videoUrl\\u003d" + escapedAddress
                    + "%2Ftwo%2Fm.flv&amp;x");
            return ZRTestHTTPResponse::page("<title>Hosted - Site2</title>nothing here");
        });
        // Here the "=" and the "&" are octal escapes, \75 and \46. The address has to end before
        // the \46, or "rest" would become part of it.
        server.page("/two/videohosted", "videoUrl\\75" + escapedAddress + "%2Ftwo%2Fh.flv\\46rest");

        server.page("/three/watch/ID3", "<title>Site3 - Redirected</title>");
        // The file's address appears only in the V parameter of the redirect target. The player
        // page it leads to holds nothing useful, so the resolver has to look at the final address
        // and not at the body.
        server.route("/three/movie/ID3", [address](const ZRTestHTTPRequest&) {
            return ZRTestHTTPResponse::redirect(address + "/three/play?x=1&V=" + address + "/three/m3.flv");
        });
        server.page("/three/play", "player");

        // The value decodes to "/m4.flv@@abc". The part from "@@" on is dropped and the rest is
        // put after the site's address, which gives /four/m4.flv.
        server.page("/four/video/holiday",
            "<title>Video Holiday - share your videos</title>so.addVariable(\"video\", \"%2Fm4.flv@@abc\");");
        // The value decodes to a file: address. It must not become the Download URL, but the
        // page's title still gives the name "Local.flv".
        server.page("/four/video/local",
            "<title>Site4 - Local</title>so.addVariable(\"url\", \"file%3A%2F%2F%2Fetc%2Fpasswd\");");

        // Only the quoted part of this title becomes the name, so "trailer" is left out and "Big
        // Show.flv" remains.
        server.page("/five/videos/V5/x", "<title>Site5 | \"Big Show\" trailer</title>");
        // The clip's ID comes from the page's path: /five/videos/V5/x leads to the player document
        // for V5.
        server.page("/five/api/player/id/V5", "<player><video url=\"" + address + "/five/m5.flv\" size=\"1\"></player>");

        // The name is the middle part alone: both the site's words before it and "Extra" after it
        // go.
        server.page("/six/play", "<title>Site6 video - Funny Cat - Extra</title>");
        server.page("/six/video_n.php", "url=" + address + "/six/m6.flv&s=1");

        // The two clips cover two sources. V7 has a moogaloop document, while none is served for
        // W7, whose file can only come from the clip details. The titles also place the site's
        // name once before and once after the clip's name.
        server.page("/seven/video:V7", "<title>Site7 video - Joke</title>");
        server.page("/seven/video:W7", "<title>Joke - Site7</title>");
        server.page("/seven/moogaloop/video:V7", "<clip><file>" + address + "/seven/m7.flv</file></clip>");
        server.page("/seven/moogaloop/ch6.ml.get_clip_details.php",
            "a=1&video_file=" + escapedAddress + "%2Fseven%2Fw7.flv&b=2");

        // This takes two steps. The video value decodes to the address of /eight/config?a=1, and
        // the video_id value in that document decodes to the movie's address.
        server.page("/eight/show", "<title>" + at + "/eight - Live</title><embed flashvars=\"video=" + escapedAddress
                + "%2Feight%2Fconfig%3Fa%3D1&foo'\">");
        server.page("/eight/config", "video_id=" + escapedAddress + "%2Feight%2Fm8.flv&x=1");
        // No address is given here; it is put together from the two values, p8 and m8, as
        // /eight/video/flash8/p8/m8.flv.
        server.page("/eight/old", "<title>Old</title><embed flashvars=\"path=p8&mid=m8&z\">");

        // The movie's address is built from the ID in the page's path, V9, and the title gives no
        // name.
        server.page("/nine/video/V9/name", "<title>ignored</title>");
        server.page("/ten/watch/V10", "<title>Site10 video network: Cars | online video</title>");
        // The page is asked for with "?x=1", yet the ID used in this path is V10 alone, so the
        // query must not end up in it.
        server.page("/ten/rest/video/V10/details", "<details ipodLink=\"" + address + "/ten/m10.m4v\"/>");
        server.page("/eleven/12345", "<title>Eleven</title>");
    }

    ZRTestHTTPServer server;
};

TEST_F(ZRWebMovieResolutionTest, EachSiteBranchFindsItsMovieFile)
{
    for (const SiteCase& c : kSiteCases) {
        const QUrl page = server.url(QString::fromLatin1(c.pageURL));
        // The ASSERT ends the whole loop, because a page that no site claims would make the checks
        // after it meaningless.
        ASSERT_TRUE(isMandatoryMovieDownloadURL(page)) << c.name;
        const ZRWebMovieProperties properties = ZRWebMovieResolver::propertiesForURL(page);
        EXPECT_EQ(properties.siteURL(), page) << c.name;
        if (c.expectedFile)
            EXPECT_EQ(properties.downloadURL(), server.url(QString::fromLatin1(c.expectedFile))) << c.name;
        else
            EXPECT_FALSE(properties.hasDownloadURL()) << c.name << ": " << properties.downloadURL().toString().toStdString();
        // The name's extension follows the chosen file, as in "Streams.mp4" for /one/22.mp4. A
        // null and an empty QString compare equal, so a case without a name accepts both.
        EXPECT_EQ(properties.name(), c.expectedName ? QString::fromUtf8(c.expectedName) : QString()) << c.name;
    }
    // The token form asked both candidates' lengths without their bodies.
    int heads = 0;
    for (const ZRTestHTTPRequest& request : server.requestsFor("/one/get_video"))
        heads += request.method == "HEAD";
    // The CDATA case gives a file on this same path, so a needless HEAD for it would raise the
    // count to 3.
    EXPECT_EQ(heads, 2);
}

TEST_F(ZRWebMovieResolutionTest, IgnoringMP4LeavesTheTokenForm)
{
    // With MP4 ignored, the 18 and 22 streams of this page drop out and its webm stream is skipped
    // anyway. What is left is the token in fullscreenUrl, TOK1, without "&fmt=18", so the name
    // ends in ".flv".
    defaults().setBool(true, QStringLiteral("Ignore MP4 Web Videos"));
    const ZRWebMovieProperties properties = ZRWebMovieResolver::propertiesForURL(server.url("/one/watch?v=map"));
    EXPECT_EQ(properties.downloadURL(), server.url("/one/get_video?video_id=map&t=TOK1"));
    EXPECT_EQ(properties.name(), QStringLiteral("Streams.flv"));
    EXPECT_TRUE(server.requestsFor("/one/get_video").isEmpty()); // no HEAD when MP4 is ignored
}

TEST_F(ZRWebMovieResolutionTest, WithoutWebMovieLoadingPagesAreNotFetched)
{
    // This overrides what SetUp turned on; the site settings stay in place, so only the switch can
    // explain the result.
    defaults().setBool(false, QStringLiteral("ZRWebMovieLoading: General"));
    const QUrl page = server.url("/one/watch?v=cdata");
    EXPECT_FALSE(isMandatoryMovieDownloadURL(page));
    EXPECT_FALSE(ZRWebMovieResolver::propertiesForURL(page).hasDownloadURL());
    // A movie file or an image is its own download; anything else goes to the page loader.
    EXPECT_EQ(ZRWebMovieResolver::propertiesForURL(server.url("/a/clip.MP4")).downloadURL(), server.url("/a/clip.MP4"));
    EXPECT_TRUE(ZRWebMovieResolver::propertiesForURL(server.url("/a/get_video?x=1")).hasDownloadURL());
    EXPECT_TRUE(ZRWebMovieResolver::propertiesForURL(server.url("/a/poster.jpeg")).hasDownloadURL());
    EXPECT_FALSE(ZRWebMovieResolver::propertiesForURL(server.url("/a/page.html")).hasDownloadURL());
    // Checked last so that it covers all the calls above: the answers came from the addresses
    // alone.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ZRWebMovieResolutionTest, EmptySiteSettingsMatchNothing)
{
    // This drops the site addresses SetUp had set. Loading is then turned on again, so that a
    // negative answer comes from the empty settings and not from the switch.
    ZRTestEnvironment::resetUserDefaults();
    defaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
    EXPECT_FALSE(isMoviePageURLString(server.url("/one/watch?v=cdata").toString()));
    // An empty setting compared as a prefix or substring would match every address, even one on an
    // unrelated host.
    EXPECT_FALSE(isMoviePageURLString(QStringLiteral("http://anything/watch?v=1")));
}

TEST(ZRWebMovieLoading, MovieFileNames)
{
    // Letter case does not matter, get_video counts without an extension, and a JPEG counts only
    // when images are asked for.
    struct {
        const char* path;
        bool images;
        bool expected;
    } cases[] = { { "/x/clip.mkv", false, true }, { "/x/CLIP.WMV", false, true }, { "/x/get_video", false, true },
        { "/x/song.mp3", false, true }, { "/x/page", false, false }, { "/x/page.html", false, false },
        { "/x/a.jpg", false, false }, { "/x/a.jpg", true, true }, { "/x/a.JPEG", true, true } };
    for (const auto& c : cases)
        EXPECT_EQ(isMovieFilePathOrSourcePage(QString::fromLatin1(c.path), c.images), c.expected) << c.path;
}

TEST(ZRWebMovieLoading, EntitiesAreDecodedDirectly)
{
    // Numeric references that name no character stay as text: 0, the surrogate 0xD800, and
    // 99999999, which lies beyond the last code point, 0x10FFFF.
    const std::pair<const char*, const char*> cases[] = {
        { "&lt;b&gt;", "<b>" },
        { "Tom &amp; Jerry", "Tom & Jerry" },
        { "It&#39;s", "It's" },
        { "It&#x27;s", "It's" },
        { "Caf&eacute; &Eacute;t&eacute;", "Caf\u00e9 \u00c9t\u00e9" },
        { "a < b & c", "a < b & c" },         // a bare "<" and "&" stay
        { "&unknown; &amp", "&unknown; &amp" }, // unknown names and unclosed references stay
        { "&#0; &#xD800; &#99999999;", "&#0; &#xD800; &#99999999;" },
        { "&amp;lt;", "&lt;" }, // one pass
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stringByDecodingHTMLIfNecessary(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
    // The first pass turns "&amp;lt;" into "&lt;" and the second turns that into "<". Zero passes
    // leave the text as it is.
    EXPECT_EQ(stringByDecodingHTMLWithNumberOfPasses(QStringLiteral("&amp;lt;"), 2), QStringLiteral("<"));
    EXPECT_EQ(stringByDecodingHTMLWithNumberOfPasses(QStringLiteral("&amp;"), 0), QStringLiteral("&amp;"));
}

TEST(ZRWebMovieLoading, PageTitlesAreCleaned)
{
    // "%20" becomes a space and "&#39;" an apostrophe, "SITE" is deleted although the word is
    // given in lower case, and the separator left at the end goes with the space around it.
    EXPECT_EQ(HTMLTitleByDeletingStrings(QStringLiteral("<title> Video%20Night &#39;09 - SITE </title>"),
                  { QStringLiteral("site") }, QStringLiteral("-")),
        QStringLiteral("Video Night '09"));
    // Without words only white space is trimmed.
    EXPECT_EQ(HTMLTitleByDeletingStrings(QStringLiteral("<title>- A -</title>"), {}, QString()), QStringLiteral("- A -"));
    // Without a title element the answer is null, which callers can tell from an empty title.
    EXPECT_TRUE(HTMLTitleByDeletingStrings(QStringLiteral("no title"), {}, QString()).isNull());
}

TEST(ZRHTTPHeadResponseGetter, LengthsComeFromHeadRequestsWithinTheTimeOut)
{
    ZRTestHTTPServer server;
    server.route("/len", [](const ZRTestHTTPRequest&) { return ZRTestHTTPResponse::withStatus("200 OK", QByteArray(1234, 'x')); });
    // The redirect has to be followed: the 1234 expected for this path is the length of /len.
    server.route("/moved", [&server](const ZRTestHTTPRequest&) {
        return ZRTestHTTPResponse::redirect(server.url("/len").toEncoded());
    });
    server.route("/silent", [](const ZRTestHTTPRequest&) {
        ZRTestHTTPResponse response;
        response.silent = true;
        return response;
    });
    EXPECT_EQ(contentLengthViaURLRequestWithTimeOut(server.url("/len"), 5), 1234);
    EXPECT_EQ(contentLengthViaURLRequestWithTimeOut(server.url("/moved"), 5), 1234);
    EXPECT_EQ(contentLengthViaURLRequestWithTimeOut(server.url("/missing"), 5), 0); // an error's body does not count
    // A scheme other than HTTP also gives 0, the same answer as a failure, so 0 means that no
    // length is known.
    EXPECT_EQ(contentLengthViaURLRequestWithTimeOut(QUrl(QStringLiteral("ftp://127.0.0.1/x")), 5), 0);
    // This looks at the requests made so far, including the one that followed the redirect, which
    // must not have turned into a GET.
    for (const ZRTestHTTPRequest& request : server.requests())
        EXPECT_EQ(request.method, "HEAD") << request.target.constData();

    // A server that never answers: the caller gets 0 once the time-out is over, and
    // the request's thread ends soon after.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(contentLengthViaURLRequestWithTimeOut(server.url("/silent"), 0.3), 0);
    // The bound is far above the 0.3 seconds asked for, so a slow machine passes but a caller that
    // hangs does not.
    EXPECT_LT(timer.elapsed(), 4000);
    // The caller returns before the request's thread has ended. Waiting here keeps that thread
    // from outliving the server, which is local to this test.
    EXPECT_TRUE(ZRWaitUntil([] { return ZRHTTPHeadResponseGetter::numberOfRunningRequests() == 0; }));
}

} // namespace
