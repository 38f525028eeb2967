/*
 * Finds the movie file and a display name for a URL. propertiesForURL() fetches the page,
 * resolvePage() picks a site branch by marker, and the branch cuts title, address and extension
 * out of the text, some after further requests. The address must pass webURL() before it enters
 * the record. getWebMoviePropertiesForDelegate() then queues the record to the main thread, for
 * the delegate itself or, without a download URL, for a loader that takes over. The requests
 * block, so detachResolution() runs the whole chain on a thread of its own and counts it.
 */
#include "acquisition/web/ZRWebMovieResolver.h"

#include "acquisition/web/ZRHTTPHeadResponseGetter.h"
#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"
#include "acquisition/web/ZRVideoSite.h"
#include "acquisition/web/ZRWebMovieLoading.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRURLExtensions.h"
#include "platform/ZRLog.h"
#include "platform/ZRURLDownload.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>
#include <QMap>
#include <QThread>

#include <atomic>
#include <chrono>

namespace {

// Raised by the thread that calls detachResolution() and lowered by the resolving one, hence
// atomic.
std::atomic<int> gRunningResolutions { 0 };
// Seconds each HEAD request of the token form may wait.
constexpr double kHeadTimeOut = 5.0;

// What a site branch found.
struct ZRSiteResult {
    QString title;
    // Still raw page text; propertiesForURL() sends it through webURL().
    QString downloadURL;
    // Without the dot, which propertiesForURL() adds; when empty, the title is used as it is.
    QString extension;
};

// --- Markers in page text ---

// The text between the first x and the next y; null when either is missing.
QString between(const QString& text, const QString& x, const QString& y)
{
    // A null text stays null here and in the helpers below, so calls can be nested and the result
    // tested once at the end.
    return text.isNull() ? QString() : substringBetweenPrefix(text, x, y, false);
}
// The text after the first x; null when it is missing.
QString after(const QString& text, const QString& x)
{
    return text.isNull() ? QString() : substringAfterPrefix(text, x, false);
}
// The text cut before the first y (all of it without one).
QString before(const QString& text, const QString& y)
{
    return text.isNull() ? QString() : substringBeforeSuffix(text, y, true);
}
// Percent escapes replaced as UTF-8.
QString unescaped(const QString& text)
{
    return text.isNull() ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool ignoresMP4()
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Ignore MP4 Web Videos"));
}

// A page or document of the site; null for an empty address.
QString fetch(const QString& address, const QString& path)
{
    if (address.isEmpty())
        return {};
    // The path brings its own "/", as address() has cut the trailing one.
    return stringViaSynchronousConnection(QUrl(address + path, QUrl::TolerantMode));
}

// The title words made of a site's name; none for an empty name.
QStringList nameWords(const QString& name, const QString& suffix = QString())
{
    if (name.isEmpty())
        return {};
    // The longer phrase comes first because the words are removed in order.
    return suffix.isEmpty() ? QStringList { name } : QStringList { name + suffix, name };
}

// --- Video site 1 ---

struct ZRStream {
    QString url;
    // "mp4" or "flv", set from the format of the stream and not read from its address.
    QString extension;
};

// Takes the first preferred tag that has an address, else the entry with the largest tag. If that
// one has no address either, or the map is empty, the result is nullopt and resolveSite1() goes on
// to the token form.
std::optional<ZRStream> chooseStream(const QMap<QString, ZRStream>& streams)
{
    for (const QString& tag : ZRWebMovieResolver::preferredStreamTags()) {
        const auto found = streams.constFind(tag);
        if (found == streams.constEnd())
            continue;
        // A known tag with an empty address does not end the search; the next preferred tag gets
        // its turn.
        if (found->url.isEmpty()) {
            ZRLog(QStringLiteral("impossible known resolution: %1").arg(tag));
            continue;
        }
        ZRDebugLog(QStringLiteral("- using resolution %1: %2"), tag, found->url);
        return *found;
    }
    QString largest;
    // The order of ZRSortStrings decides, not the key order of QMap, which compares text and puts
    // "18" before "5".
    for (auto it = streams.constBegin(); it != streams.constEnd(); ++it) {
        if (largest.isNull() || ZRSortStrings(it.key(), largest) > 0)
            largest = it.key();
    }
    const ZRStream& fallback = streams[largest];
    if (fallback.url.isEmpty()) {
        ZRLog(QStringLiteral("impossible fallback resolution: %1").arg(largest));
        return std::nullopt;
    }
    ZRDebugLog(QStringLiteral("- fall back to resolution %1: %2"), largest, fallback.url);
    return fallback;
}

// Reads the page's list of streams: entries separated by commas, each a percent-escaped row of
// fields joined by "&". An entry counts only with both "url=" and "itag=". Returns nullopt when
// the page has no list or no entry is left after filtering.
std::optional<ZRStream> streamFromMap(const QString& page)
{
    bool quoted = true;
    // The key is searched with both its quotes, so the next pair of quotes encloses the value:
    // "key": "a,b" gives a,b.
    QString map = between(after(page, QStringLiteral("\"url_encoded_fmt_stream_map\"")), QStringLiteral("\""),
        QStringLiteral("\""));
    if (map.isNull()) {
        quoted = false;
        // The other spelling has the list inside a longer argument string, where an escaped "&"
        // ends it instead of a quote.
        map = between(page, QStringLiteral("url_encoded_fmt_stream_map="), QStringLiteral("\\u0026amp;"));
    }
    if (map.isNull())
        return std::nullopt;
    const bool skipMP4 = ignoresMP4();
    bool shuffled = false;
    QMap<QString, ZRStream> streams;
    // Split before unescaping: a comma inside an address is still "%2C" here and does not cut the
    // entry in two.
    for (const QString& part : map.split(u',')) {
        const QString entry = unescaped(part).replace(QStringLiteral("\\u0026"), QStringLiteral("&"));
        // The address runs to the end of the entry, because once unescaped its own "&" cannot be
        // told from those between the fields. The tag is cut at the next "&".
        QString url = after(entry, QStringLiteral("url="));
        const QString tag = before(after(entry, QStringLiteral("itag=")), QStringLiteral("&"));
        if (url.isNull() || tag.isNull())
            continue;
        // Without a video type this is null and contains neither name, so the entry is kept and
        // later counted as "flv".
        const QString type = before(after(entry, QStringLiteral("type=video")), QStringLiteral("&"));
        if (type.contains(QLatin1String("webm")))
            continue;
        const bool isMP4 = type.contains(QLatin1String("mp4"));
        if (isMP4 && skipMP4)
            continue;
        url.replace(QStringLiteral("&sig="), QStringLiteral("&signature="));
        if (!url.contains(QLatin1String("&signature="))) {
            // The signature can also be a field of its own ahead of the address. The "&" put in
            // front lets "&sig" match when that field opens the entry, and skipping to "=" allows
            // longer names that begin with "sig". From "sig=AB&itag=18&url=U" this takes "AB", and
            // the address becomes "U&signature=AB".
            const QString signature = before(
                after(after(QStringLiteral("&") + entry, QStringLiteral("&sig")), QStringLiteral("=")), QStringLiteral("&"));
            if (!signature.isNull()) {
                // Both values go into one arg() call: with chained calls a "%2" inside the
                // address, as in "%2F", would be taken for the second place marker.
                url = QStringLiteral("%1&signature=%2").arg(url, signature);
                shuffled = true;
            }
        }
        // When a tag occurs twice, the later entry replaces the earlier one.
        streams.insert(tag, { url, isMP4 ? QStringLiteral("mp4") : QStringLiteral("flv") });
    }
    if (streams.isEmpty())
        return std::nullopt;
    if (ZRDebugLogIsOn()) {
        QStringList described;
        for (auto it = streams.constBegin(); it != streams.constEnd(); ++it)
            described.append(QStringLiteral("%1 = {%2, %3}").arg(it.key(), it->url, it->extension));
        ZRDebugLog(QStringLiteral("found resolutions (%1, %2): %3"),
            quoted ? QStringLiteral("quoted") : QStringLiteral("not quoted"),
            shuffled ? QStringLiteral("shuffled") : QStringLiteral("not shuffled"), described.join(QStringLiteral(", ")));
    }
    return chooseStream(streams);
}

// Ends the token at a quote or "&", whichever comes first: &t=AB"; and &t=AB&c=1 both give AB.
QString tokenAfterMarker(const QString& text)
{
    return before(before(after(text, QStringLiteral("&t=")), QStringLiteral("\"")), QStringLiteral("&"));
}

// Looks in the full-screen address, then in the "openFull" code, then in two spellings of the
// "swfArgs" arguments. The first non-empty token wins; an empty result makes streamFromToken()
// give up.
QString tokenOfPage(const QString& page)
{
    QString token = tokenAfterMarker(between(page, QStringLiteral("fullscreenUrl ="), QStringLiteral(";")));
    if (token.isEmpty())
        token = tokenAfterMarker(between(page, QStringLiteral("openFull"), QStringLiteral("}")));
    if (!token.isEmpty())
        return token;
    const QString arguments = between(page, QStringLiteral("swfArgs"), QStringLiteral(";"));
    token = between(arguments, QStringLiteral("\"t\":"), QStringLiteral(",")).trimmed();
    // The value still has its quotes, which are cut off here: "AB" with quotes is 4 characters,
    // and mid(1, 2) leaves AB.
    if (token.size() >= 3)
        token = token.mid(1, token.size() - 2);
    if (token.isEmpty())
        token = between(arguments, QStringLiteral("t:'"), QStringLiteral("'"));
    return token;
}

// Builds the file address from the video id in the URL and the token in the page: address "A", id
// "x" and token "T" give "A/get_video?video_id=x&t=T". The flv form is returned without asking the
// server whether it exists; only the choice of mp4 costs requests.
std::optional<ZRStream> streamFromToken(const QString& page, const QString& urlString, const QString& address)
{
    const QString token = tokenOfPage(page);
    if (token.isEmpty() || address.isEmpty())
        return std::nullopt;
    const QString id = before(after(urlString, QStringLiteral("v=")), QStringLiteral("&"));
    const QString flv = address + QStringLiteral("/get_video?video_id=") + id + QStringLiteral("&t=") + token;
    if (!ignoresMP4()) {
        const QString mp4 = flv + QStringLiteral("&fmt=18");
        const qint64 mp4Length = contentLengthViaURLRequestWithTimeOut(QUrl(mp4), kHeadTimeOut);
        // mp4 must be strictly larger: 900 against 700 bytes takes it, 700 against 700 stays with
        // flv. The test for more than 0 comes first, so without an mp4 length the second request
        // is not sent. Each request has its own time limit, so the two can add up to 10 seconds.
        if (mp4Length > 0 && mp4Length > contentLengthViaURLRequestWithTimeOut(QUrl(flv), kHeadTimeOut))
            return ZRStream { mp4, QStringLiteral("mp4") };
    }
    return ZRStream { flv, QStringLiteral("flv") };
}

// Tries three forms in turn: an id in the page's CDATA block, the stream list, and the token. The
// title is set first and is returned even when none of them gives an address.
ZRSiteResult resolveSite1(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(1);
    ZRSiteResult result { HTMLTitleByDeletingStrings(page, nameWords(site.name()), QStringLiteral("-")), {}, {} };
    const QString address = site.address();
    const QString id = between(between(page, QStringLiteral("<![CDATA["), QStringLiteral("]]>")),
        QStringLiteral("video_id="), QStringLiteral("\""));
    // Without a site address the id is of no use, and the stream list, which carries whole
    // addresses, is tried instead.
    if (!id.isEmpty() && !address.isEmpty()) {
        result.downloadURL = address + QStringLiteral("/get_video?video_id=") + id;
        result.extension = QStringLiteral("flv");
        return result;
    }
    std::optional<ZRStream> stream = streamFromMap(page);
    if (!stream)
        stream = streamFromToken(page, urlString, address);
    if (stream) {
        result.downloadURL = stream->url;
        result.extension = stream->extension;
    }
    return result;
}

// --- Video site 2, and every page of no other branch ---

ZRSiteResult resolveSite2(const QString& page, const QString& urlString)
{
    // Pages of other sites end up here too, so the title may not hold this site's name; removing a
    // missing word changes nothing.
    const ZRVideoSite site(2);
    ZRSiteResult result {
        HTMLTitleByDeletingStrings(page, nameWords(site.name(), QStringLiteral(" video")), QStringLiteral("-")), {},
        QStringLiteral("flv")
    };
    // The page writes "=" as a JavaScript escape, so the doubled backslash in the C++ string
    // matches a real backslash in the text.
    QString video = between(page, QStringLiteral("videoUrl\\u003d"), QStringLiteral("&"));
    if (video.isNull()) {
        // Second try: the "docid" of the URL leads to the hosted page, which may use the same
        // escape or the octal ones, \75 for "=" and \46 for "&".
        const QString docid = before(after(urlString, QStringLiteral("docid=")), QStringLiteral("&"));
        if (!docid.isEmpty()) {
            const QString hosted = fetch(site.address(), QStringLiteral("/videohosted?docid=") + docid);
            video = between(hosted, QStringLiteral("videoUrl\\u003d"), QStringLiteral("&"));
            if (video.isNull())
                video = between(hosted, QStringLiteral("videoUrl\\75"), QStringLiteral("\\46"));
        }
    }
    result.downloadURL = unescaped(video);
    return result;
}

// --- Video sites 3 to 10 ---

ZRSiteResult resolveSite3(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(3);
    ZRSiteResult result { HTMLTitleByDeletingStrings(page, nameWords(site.name()), QStringLiteral("-")), {},
        QStringLiteral("flv") };
    // The "movie" parameter is looked for only between the title element and the end of its
    // object, so other objects of the page do not interfere.
    const QString value = before(after(between(page, QStringLiteral("id=\"movie_title\""), QStringLiteral("</object>")),
                                     QStringLiteral("<param name=\"movie\" value=\"")),
        QStringLiteral("&"));
    const QString v = after(value, QStringLiteral("?V="));
    const QString base = value.isNull() ? QString() : substringBeforeSuffix(value, QStringLiteral("/player/"), false);
    // Whatever stands between "/player/" and "?V=" is dropped: "B/player/p?V=x%2Fy" gives
    // "B/player/x/y".
    if (!v.isNull() && !base.isNull()) {
        result.downloadURL = unescaped(base + QStringLiteral("/player/") + v);
        return result;
    }
    // "watch/12/name" and "watch/12&a=b" both give "12".
    const QString id
        = before(before(after(urlString, QStringLiteral("watch/")), QStringLiteral("&")), QStringLiteral("/"));
    if (id.isEmpty() || site.address().isEmpty())
        return result;
    // Only the address at which the request ends is used, not the data: it carries the file in its
    // "V" parameter.
    QUrl finalURL;
    if (!dataViaSynchronousConnectionWithReturnedURL(QUrl(site.address() + QStringLiteral("/movie/") + id), &finalURL))
        return result;
    const QString final = finalURL.toString(QUrl::FullyEncoded);
    // "V" can follow other parameters or be the first one, hence the two spellings.
    QString parameter = after(final, QStringLiteral("&V="));
    if (parameter.isNull())
        parameter = after(final, QStringLiteral("?V="));
    result.downloadURL = before(parameter, QStringLiteral("&"));
    return result;
}

// After the variable's name has been cut off, the rest of the call is , "value", and the first
// pair of quotes holds the value.
QString betweenFirstQuotes(const QString& text)
{
    return between(text, QStringLiteral("\""), QStringLiteral("\""));
}

ZRSiteResult resolveSite4(const QString& page, const QString&)
{
    const ZRVideoSite site(4);
    QStringList words = nameWords(site.name());
    words.append(QStringLiteral("share your videos"));
    QString title = HTMLTitleByDeletingStrings(page, words, QStringLiteral("-"));
    // 5 is the length of "Video": "Video: A" becomes ": A". The test respects case, unlike the
    // removal of the words above.
    if (title.startsWith(QLatin1String("Video")))
        title = title.mid(5).trimmed();
    ZRSiteResult result { title, {}, QStringLiteral("flv") };
    const QString video = betweenFirstQuotes(between(page, QStringLiteral("addVariable(\"video\""), QStringLiteral(")")));
    // The "video" variable holds only a path, so it needs the site address in front. It is
    // unescaped before the cut, so that an "@@" written as "%40%40" is found as well.
    if (!video.isNull() && !site.address().isEmpty()) {
        result.downloadURL = site.address() + before(unescaped(video), QStringLiteral("@@"));
        return result;
    }
    // The "url" variable is the fallback and needs no site address.
    result.downloadURL
        = unescaped(betweenFirstQuotes(between(page, QStringLiteral("addVariable(\"url\""), QStringLiteral(")"))));
    return result;
}

ZRSiteResult resolveSite5(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(5);
    QString title = HTMLTitleByDeletingStrings(page, nameWords(site.name()), QStringLiteral("|"));
    if (!title.isNull()) {
        title = substringAfterPrefix(title, QStringLiteral("\""), false, true);
        title = substringBeforeSuffix(title, QStringLiteral("\""), true, true).trimmed();
    }
    ZRSiteResult result { title, {}, QStringLiteral("flv") };
    const QString id = before(after(urlString, QStringLiteral("videos/")), QStringLiteral("/"));
    if (id.isEmpty())
        return result;
    // The player data comes from the service address, a setting apart from the site's own. When
    // that is empty, fetch() gives null and only the title is left.
    const QString player = fetch(site.address(ZRVideoSite::kServiceAddress), QStringLiteral("/api/player/id/") + id);
    result.downloadURL = between(between(player, QStringLiteral("<video "), QStringLiteral(">")),
        QStringLiteral("url=\""), QStringLiteral("\""));
    return result;
}

ZRSiteResult resolveSite6(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(6);
    QStringList words = nameWords(site.name());
    words.append(QStringLiteral("video"));
    QString title = HTMLTitleByDeletingStrings(page, words, QStringLiteral("-"));
    if (!title.isNull())
        title = substringBeforeSuffix(title, QStringLiteral("-"), true, true).trimmed();
    ZRSiteResult result { title, {}, QStringLiteral("flv") };
    const QString id = before(after(urlString, QStringLiteral("videoid=")), QStringLiteral("&"));
    if (id.isEmpty())
        return result;
    const QString answer = fetch(site.address(), QStringLiteral("/video_n.php?videoid=") + id);
    // The address can be the last field of the answer; trimming takes off a line end that would
    // then stick to it.
    result.downloadURL = before(after(answer, QStringLiteral("url=")), QStringLiteral("&")).trimmed();
    return result;
}

ZRSiteResult resolveSite7(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(7);
    ZRSiteResult result {
        HTMLTitleByDeletingStrings(page, nameWords(site.name(), QStringLiteral(" video")), QStringLiteral("-")), {},
        QStringLiteral("flv")
    };
    // The id in the URL's own case, after the marker found in its lower case.
    const QString marker = site.marker();
    // resolvePage() calls this branch only after the marker has matched, so the marker is not
    // empty here; an empty one would be found at 0 and make the whole URL the id.
    const qsizetype found = urlString.toLower().indexOf(marker);
    if (found < 0)
        return result;
    const QString id = urlString.mid(found + marker.size());
    if (id.isEmpty())
        return result;
    result.downloadURL = between(fetch(site.address(), QStringLiteral("/moogaloop/video:") + id),
        QStringLiteral("<file>"), QStringLiteral("</file>"));
    // Second try: the clip details, where the address is one percent-escaped field among others.
    if (result.downloadURL.isNull()) {
        const QString details
            = fetch(site.address(), QStringLiteral("/moogaloop/ch6.ml.get_clip_details.php?clip_id=") + id);
        result.downloadURL = unescaped(before(after(details, QStringLiteral("video_file=")), QStringLiteral("&")));
    }
    return result;
}

ZRSiteResult resolveSite8(const QString& page, const QString&)
{
    const ZRVideoSite site(8);
    // For this site the marker, not the name, is the word taken out of the title.
    ZRSiteResult result { HTMLTitleByDeletingStrings(page, nameWords(site.marker()), QStringLiteral("-")), {},
        QStringLiteral("flv") };
    // Cut at "&" first and unescaped afterwards, so a "%26" that belongs to the configuration's
    // address survives.
    const QString configuration
        = unescaped(before(between(page, QStringLiteral("video="), QStringLiteral("'")), QStringLiteral("&")));
    QString text;
    if (!configuration.isEmpty())
        text = stringViaSynchronousConnection(QUrl(configuration));
    result.downloadURL = unescaped(before(after(text, QStringLiteral("video_id=")), QStringLiteral("&")));
    if (!result.downloadURL.isEmpty())
        return result;
    // Otherwise the file's place from its path and id, in the configuration or else the page.
    const QString source = text.contains(QLatin1String("path=")) ? text : page;
    const QString path = before(after(source, QStringLiteral("path=")), QStringLiteral("&"));
    const QString mid = before(after(source, QStringLiteral("mid=")), QStringLiteral("&"));
    const QString files = site.address(ZRVideoSite::kFileAddress);
    // All three parts are needed: files "F", path "p" and id "7" give "F/video/flash8/p/7.flv".
    if (!path.isEmpty() && !mid.isEmpty() && !files.isEmpty())
        result.downloadURL = files + QStringLiteral("/video/flash8/") + path + u'/' + mid + QStringLiteral(".flv");
    return result;
}

// Works from the URL alone and does not read the page. No title is set, so the record gets no
// name.
ZRSiteResult resolveSite9(const QString&, const QString& urlString)
{
    const ZRVideoSite site(9);
    ZRSiteResult result;
    const QString id = before(after(urlString, QStringLiteral("video/")), QStringLiteral("/"));
    const QString files = site.address(ZRVideoSite::kFileAddress);
    // The file name is fixed and the id is its folder: "video/12/x" with files "F" gives
    // "F/12/.divx".
    if (!id.isEmpty() && !files.isEmpty())
        result.downloadURL = files + u'/' + id + QStringLiteral("/.divx");
    return result;
}

ZRSiteResult resolveSite10(const QString& page, const QString& urlString)
{
    const ZRVideoSite site(10);
    QStringList words { QStringLiteral("online video") };
    if (!site.name().isEmpty())
        words.append(site.name() + QStringLiteral(" video network"));
    QString title = HTMLTitleByDeletingStrings(page, words, QStringLiteral(":|"));
    // The ending becomes part of the title and the extension stays empty; with both set,
    // propertiesForURL() would append a second ending.
    if (!title.isNull())
        title += QStringLiteral(".m4v");
    ZRSiteResult result { title, {}, {} };
    // The query goes first, so "a/42?x=1" gives "42".
    const QString id = lastPathComponent(before(urlString, QStringLiteral("?")));
    if (id.isEmpty())
        return result;
    const QString details = fetch(site.address(), QStringLiteral("/rest/video/") + id + QStringLiteral("/details"));
    result.downloadURL = between(details, QStringLiteral("ipodLink=\""), QStringLiteral("\""));
    return result;
}

ZRSiteResult resolvePage(const QString& page, const QString& urlString)
{
    using Branch = ZRSiteResult (*)(const QString&, const QString&);
    // Each number in the firstMatch() list below needs an entry here: value() returns a null
    // function pointer for a missing one, and the call would crash.
    static const QMap<int, Branch> branches { { 1, resolveSite1 }, { 3, resolveSite3 }, { 4, resolveSite4 },
        { 5, resolveSite5 }, { 6, resolveSite6 }, { 7, resolveSite7 }, { 8, resolveSite8 }, { 9, resolveSite9 },
        { 10, resolveSite10 } };
    // Sites whose marker has a path part come before those known by the host alone. Sites 2 and 11
    // are not listed and fall to resolveSite2(). Only the match uses lower case; the branches get
    // the URL as it is, because ids may depend on case.
    const std::optional<int> site = ZRVideoSite::firstMatch(urlString.toLower(), { 1, 3, 5, 7, 4, 6, 8, 9, 10 });
    return site ? branches.value(*site)(page, urlString) : resolveSite2(page, urlString);
}

// Only web addresses cut out of pages are downloaded.
QUrl webURL(const QString& string)
{
    if (string.isEmpty())
        return {};
    const QUrl url(string, QUrl::TolerantMode);
    // A refused address becomes an empty URL, which propertiesForURL() treats like one that was
    // not found.
    return ZRURLDownload::isWebURL(url) ? url : QUrl();
}

// Queues the work even when the caller is already on the main thread, so it runs later from the
// event loop and not inside this call. Without an application object the work is dropped and no
// delegate is told.
void onMainThread(std::function<void()> work)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace

// The order is the preference: with "18" and "35" on offer, chooseStream() takes "35".
const QStringList& ZRWebMovieResolver::preferredStreamTags()
{
    static const QStringList tags { QStringLiteral("37"), QStringLiteral("22"), QStringLiteral("35"),
        QStringLiteral("34"), QStringLiteral("18"), QStringLiteral("5"), QStringLiteral("17"), QStringLiteral("13") };
    return tags;
}

// Blocks for as long as the requests take. A failure is not reported as such: the record then has
// the site URL and perhaps a name, but no download URL.
ZRWebMovieProperties ZRWebMovieResolver::propertiesForURL(const QUrl& url)
{
    ZRWebMovieProperties properties = ZRWebMovieProperties::withSiteURL(url);
    QUrl downloadURL;
    QString title;
    QString extension;
    // Nothing is fetched for such a URL. It is its own download URL when it names a movie or,
    // through the true, a JPEG image.
    if (!isMandatoryMovieDownloadURL(url)) {
        if (isMovieFileURLOrSourcePage(url, true))
            downloadURL = url;
    } else if (const QString page = stringViaSynchronousConnection(url); !page.isNull()) {
        const ZRSiteResult result = resolvePage(page, url.toString(QUrl::FullyEncoded));
        title = result.title;
        extension = result.extension;
        downloadURL = webURL(result.downloadURL);
    }
    // "Clip" and "flv" give "Clip.flv". The name is kept even without an address, so the loader
    // that takes over receives it.
    if (!title.isEmpty())
        properties.setName(extension.isEmpty() ? title : title + u'.' + extension);
    if (!downloadURL.isEmpty())
        properties.setDownloadURL(downloadURL);
    return properties;
}

void ZRWebMovieResolver::getWebMoviePropertiesForDelegate(
    const QUrl& url, std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate)
{
    const ZRWebMovieProperties properties = propertiesForURL(url);
    if (properties.hasDownloadURL()) {
        // The delegate moves into the queued work and is reset there, so this reference is
        // released on the main thread and not on the resolving one.
        onMainThread([properties, delegate = std::move(delegate)]() mutable {
            if (delegate)
                delegate->setWebMovieProperties(properties);
            delegate.reset();
        });
        return;
    }
    // The lambda is mutable so that std::move() can hand the delegate on; in a const one it would
    // only copy the pointer.
    onMainThread([properties, delegate = std::move(delegate)]() mutable {
        ZRSelfDesctructingWebMovieLoader::initWithProperties(properties)->getWebMoviePropertiesForDelegate(
            std::move(delegate));
    });
}

void ZRWebMovieResolver::detachResolution(const QUrl& url, std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate)
{
    // Counted before the thread starts, so a wait that begins right after this call already sees
    // the resolution.
    ++gRunningResolutions;
    QThread* thread = QThread::create([url, delegate = std::move(delegate)]() mutable {
        getWebMoviePropertiesForDelegate(url, std::move(delegate));
        // Lowered once the result has been queued: a count of 0 does not mean that the delegate
        // has been called.
        --gRunningResolutions;
    });
    // deleteLater() acts in the thread the object belongs to, the caller's, and needs an event
    // loop there.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

int ZRWebMovieResolver::numberOfRunningResolutions() { return gRunningResolutions.load(); }

// Polls every 20 ms until both counts are 0 or the time is up, and does not tell which it was. It
// runs no event loop, so on the main thread the queued results are delivered only after it
// returns.
void ZRWebMovieResolver::waitForRunningResolutions(int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while ((gRunningResolutions.load() > 0 || ZRHTTPHeadResponseGetter::numberOfRunningRequests() > 0)
        && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(20);
}
