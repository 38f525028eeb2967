/*
 * Searches two video sites and merges the answers into a container's search record, in two steps
 * that share nothing but a dictionary. The first step may block: it builds each site's address,
 * downloads one page and boils the XML down to small records of strings. The second step drops
 * answers to an outdated query, turns records with unknown IDs into online stubs and replaces or
 * touches up the stored search. Both sites run through the same fetch and merge helpers, which
 * take the key names and a site's own node reader or stub maker as arguments.
 */
#include "acquisition/web/ZROnlineSearch.h"

#include "acquisition/web/ZRVideoSite.h"
#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRURLExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRURLDownload.h"
#include "platform/ZRXMLDocument.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSet>
#include <QUuid>

namespace {
const QString kQuery = QStringLiteral("Query");
const QString kSearchYouTube = QStringLiteral("Search YouTube");
const QString kSearchVimeo = QStringLiteral("Search Vimeo");
const QString kSearching = QStringLiteral("Searching");

// The fields of one result, as the fetching thread hands them over.
const QString kNodeID = QStringLiteral("ID");
const QString kNodeTitle = QStringLiteral("Title");
const QString kNodeDuration = QStringLiteral("Duration");
const QString kNodeURL = QStringLiteral("URL");
const QString kNodePoster = QStringLiteral("Poster");
const QString kNodeDescription = QStringLiteral("Description");

// The names a site's results go under in the search record.
struct ZRSiteKeys {
    // Prefix of the keys and also the site name given to the stubs: "YouTube" yields "YouTube XML
    // Nodes", "YouTube Matches" and "YouTube Overall Count". A changed prefix would no longer find
    // the lists of searches already recorded.
    QString site;
    QString nodes() const { return site + QStringLiteral(" XML Nodes"); }
    QString matches() const { return site + QStringLiteral(" Matches"); }
    QString overallCount() const { return site + QStringLiteral(" Overall Count"); }
};
const ZRSiteKeys kYouTube { QStringLiteral("YouTube") };
const ZRSiteKeys kVimeo { QStringLiteral("Vimeo") };

QString path(const char* path) { return ZRXMLDocument::localNamePath(QString::fromLatin1(path)); }

void putString(ZRDictionary& record, const QString& value, const QString& key)
{
    // A null string leaves the key out of the record altogether, while an empty one is stored as
    // it is. Surrounding blanks and line breaks from the XML are cut off here, so the readers need
    // not do it.
    if (!value.isNull())
        record.setObject(value.trimmed(), key);
}

ZRArray youTubeNodes(const ZRXMLDocument& document)
{
    ZRArray nodes = ZRArray::create();
    for (const ZRXMLDocument::Node entry : document.nodesForXPath(path("//entry"))) {
        ZRDictionary node = ZRDictionary::create();
        // The feed's id is a path of which only the last part identifies the video, so
        // "a/videos/abc123" becomes "abc123". No page address is stored for these nodes;
        // storeOnlineMatches builds it from this ID.
        putString(node, lastPathComponent(document.stringForXPath(path("./id"), entry).trimmed()), kNodeID);
        putString(node, document.stringForXPath(path("./title/text()"), entry), kNodeTitle);
        putString(node, document.stringForXPath(path("./media:group/yt:duration/@seconds"), entry), kNodeDuration);
        putString(node, document.stringForXPath(path("./content/text()"), entry), kNodeDescription);
        nodes.addObject(node);
    }
    return nodes;
}

ZRArray vimeoNodes(const ZRXMLDocument& document)
{
    ZRArray nodes = ZRArray::create();
    for (const ZRXMLDocument::Node video : document.nodesForXPath(path("//video"))) {
        ZRDictionary node = ZRDictionary::create();
        putString(node, document.stringForXPath(path("./@id"), video), kNodeID);
        putString(node, document.stringForXPath(path("./urls/url[@type='video']"), video), kNodeURL);
        putString(node, document.stringForXPath(path("./title"), video), kNodeTitle);
        putString(node, document.stringForXPath(path("./duration"), video), kNodeDuration);
        const QList<ZRXMLDocument::Node> thumbnails = document.nodesForXPath(path("./thumbnails/thumbnail"), video);
        // With three or more thumbnails the second is taken, with one or two the first: a count of
        // 3 gives index 1, a count of 2 gives index 0. The check for an empty list keeps at()
        // within its range.
        if (!thumbnails.isEmpty())
            putString(node, ZRXMLDocument::stringValue(thumbnails.at(thumbnails.size() >= 3 ? 1 : 0)), kNodePoster);
        putString(node, document.stringForXPath(path("./description"), video), kNodeDescription);
        nodes.addObject(node);
    }
    return nodes;
}

// Fetches one site's page into the results; nothing when it cannot be asked.
void fetchInto(ZRDictionary& results, const QUrl& url, const ZRSiteKeys& keys, ZRArray (*nodesOf)(const ZRXMLDocument&),
    const char* overallCountPath)
{
    // The address builders return an empty URL for a site that must not be asked. Leaving without
    // a nodes key is what tells storeOnlineMatches, by containsKey, that there is nothing to merge
    // for this site; a failed download or unreadable XML ends the same way.
    if (url.isEmpty())
        return;
    const std::optional<QByteArray> data = dataViaSynchronousConnectionWithReturnedURL(url, nullptr);
    const std::unique_ptr<ZRXMLDocument> document = data ? ZRXMLDocument::documentWithData(*data) : nullptr;
    if (!document)
        return;
    // The list is stored even when it holds no nodes, so an answer without results still counts as
    // an answer.
    results.setObject(nodesOf(*document), keys.nodes());
    const QString overallCount = document->lastStringForXPath(path(overallCountPath));
    if (!overallCount.isNull())
        results.setObject(overallCount.trimmed(), keys.overallCount());
}

// Makes the stubs of a site's new nodes after its known matches; answers how many were new.
qsizetype mergeSite(ZRDictionary& results, const ZRArray& knownMatches, const ZRSiteKeys& keys,
    const std::function<std::shared_ptr<ZRMovieRepresentationOnlineStub>(const ZRDictionary& node)>& makeStub)
{
    const ZRArray nodes = results.arrayForKey(keys.nodes());
    // Additions go into a copy, because the caller still holds the known list and counts it after
    // the merge.
    ZRArray matches = knownMatches.isNil() ? ZRArray::create() : knownMatches.copy();
    QSet<QString> knownIDs;
    for (const ZRValue& match : matches) {
        if (const auto stub = match.objectAs<ZRMovieRepresentationPrototype>())
            knownIDs.insert(stub->userSettings().stringForKey(ZRMovieUserSettings::MatchID));
    }
    qsizetype added = 0;
    for (const ZRValue& value : nodes) {
        const ZRDictionary node = value.toDictionary();
        const QString id = node.stringForKey(kNodeID);
        // A node without an ID could not be recognised on the next merge and is dropped. IDs added
        // in this loop count as known too: with a and b known, a page of b, c, c adds c once and
        // the method returns 1.
        if (id.isEmpty() || knownIDs.contains(id))
            continue;
        const std::shared_ptr<ZRMovieRepresentationOnlineStub> stub = makeStub(node);
        // A refused node leaves its ID unrecorded, so a later node with the same ID can still
        // become a stub.
        if (!stub)
            continue;
        ZRDictionary settings = stub->userSettings();
        // This is the value the loop above reads from the known matches on the next merge; without
        // it the same video would be added again with each page.
        settings.setObject(id, ZRMovieUserSettings::MatchID);
        const QString description = node.stringForKey(kNodeDescription);
        if (!description.isEmpty())
            settings.setObject(description, ZRMovieUserSettings::WebMovieDescription);
        const QString title = node.stringForKey(kNodeTitle);
        if (!title.isEmpty())
            stub->setDisplayName(title);
        stub->setDuration(node.stringForKey(kNodeDuration).toDouble());
        knownIDs.insert(id);
        matches.addObject(ZRValue(stub));
        ++added;
    }
    results.setObject(matches, keys.matches());
    // The raw nodes have served their purpose once the stubs exist, and merged may become the
    // container's lasting search record.
    results.removeObjectForKey(keys.nodes());
    return added;
}

std::shared_ptr<ZRMovieRepresentationOnlineStub> makeStub(const QUrl& url, const QString& site, const QString& poster)
{
    // The page address is essential, so without a usable one there is no stub at all. The poster
    // further down is optional: an unusable one is left out and the stub is still made.
    if (!ZRURLDownload::isWebURL(url))
        return nullptr;
    const auto stub = ZRMovieRepresentationOnlineStub::initWithURL(url, false);
    stub->setSite(site);
    if (ZRURLDownload::isWebURL(QUrl(poster, QUrl::StrictMode)))
        stub->userSettings().setObject(poster, ZRMovieUserSettings::PosterImageURL);
    return stub;
}
} // namespace

bool ZROnlineSearch::isServiceURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QUrl ZROnlineSearch::youTubeFeedURL(const QString& query, const QString& startIndex)
{
    const QString feed = ZRVideoSite(1).address(ZRVideoSite::kFeedAddress);
    if (feed.isEmpty())
        return {};
    // The text is already escaped when it is put together, and fromEncoded keeps it that way: a
    // query of "a&b" travels as "a%26b" and does not start a new parameter.
    const QUrl url = QUrl::fromEncoded((feed + QStringLiteral("/feeds/api/videos?vq=") + vimeoEscapedString(query)
                                           + QStringLiteral("&start-index=") + vimeoEscapedString(startIndex)
                                           + QStringLiteral("&max-results=%1").arg(kResultsPerRequest))
                                           .toUtf8(),
        QUrl::StrictMode);
    return isServiceURL(url) ? url : QUrl();
}

// A new parameter has to go in at its alphabetical place, as "page" stands before "per_page", or
// the site computes another signature. The values are filled in by one arg call with several
// arguments, which replaces all markers in a single pass; chained calls could take an escape such
// as "%20" inside a value for a marker.
QString ZROnlineSearch::vimeoParameterString(
    const QString& consumerKey, const QString& query, const QString& page, const QString& nonce, quint64 timestamp)
{
    // Already in the sorted order that signing asks for.
    return QStringLiteral("full_response=true&method=vimeo.videos.search&oauth_consumer_key=%1"
                          "&oauth_nonce=%2&oauth_signature_method=HMAC-SHA1&oauth_timestamp=%3&oauth_version=1.0"
                          "&page=%4&per_page=%5&query=%6")
        .arg(vimeoEscapedString(consumerKey), vimeoEscapedString(nonce), QString::number(timestamp),
            vimeoEscapedString(page), QString::number(kResultsPerRequest), vimeoEscapedString(query));
}

QString ZROnlineSearch::vimeoSignature(const QString& endpoint, const QString& parameterString, const QString& consumerSecret)
{
    // The parameter string is escaped a second time as a whole, as OAuth's base string demands: a
    // blank in the query is "%20" in the parameters and "%2520" here. "GET" must stay the method
    // the request is really sent with.
    const QString base = QStringLiteral("GET&%1&%2").arg(vimeoEscapedString(endpoint), vimeoEscapedString(parameterString));
    // Without a token, the key is the escaped secret and "&".
    return hmacSHA1StringWithKey(base, vimeoEscapedString(consumerSecret) + u'&');
}

QUrl ZROnlineSearch::vimeoSearchURL(const QString& query, const QString& page, const QString& nonce, quint64 timestamp)
{
    const ZRVideoSite site(11);
    const QString address = site.address();
    const QString key = site.setting(ZRVideoSite::kConsumerKey);
    const QString secret = site.setting(ZRVideoSite::kConsumerSecret);
    if (address.isEmpty() || key.isEmpty() || secret.isEmpty())
        return {};
    const QString endpoint = address + QStringLiteral("/api/rest/v2");
    // The address comes from the settings, so it is checked before anything is signed with the
    // secret.
    if (!isServiceURL(QUrl(endpoint, QUrl::StrictMode)))
        return {};
    const QString parameters = vimeoParameterString(key, query, page, nonce, timestamp);
    const QString signature = vimeoSignature(endpoint, parameters, secret);
    // The very string that was signed is sent, with the signature appended last. The signature
    // needs escaping of its own, as it may contain "+", "/" or "=".
    return QUrl::fromEncoded(
        QStringLiteral("%1?%2&oauth_signature=%3").arg(endpoint, parameters, vimeoEscapedString(signature)).toUtf8(),
        QUrl::StrictMode);
}

ZRDictionary ZROnlineSearch::resultsForRequest(const ZRDictionary& request)
{
    const QString query = request.stringForKey(kQuery);
    ZRDictionary results = ZRDictionary::create();
    // The query travels back with the answer, so that storeOnlineMatches can tell whether the
    // container still searches for the same words.
    results.setObject(query, kQuery);
    results.setBool(request.boolForKey(kSearchYouTube), kSearchYouTube);
    results.setBool(request.boolForKey(kSearchVimeo), kSearchVimeo);

    const QString startIndex = request.stringForKey(QStringLiteral("YouTube Start Index"));
    // A start index that is missing, not a number or below 1 means the site is not asked: "51"
    // fetches, "0" does not. The page number of the other site follows the same rule.
    if (request.boolForKey(kSearchYouTube) && startIndex.toLongLong() > 0)
        fetchInto(results, youTubeFeedURL(query, startIndex), kYouTube, youTubeNodes, "//openSearch:totalResults");

    const QString page = request.stringForKey(QStringLiteral("Vimeo Page"));
    if (request.boolForKey(kSearchVimeo) && page.toLongLong() > 0) {
        // Each signed request needs a fresh nonce. The UUID's 36 characters lose their 4 hyphens,
        // which leaves 32 hexadecimal digits.
        const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-').toUpper();
        const quint64 timestamp = quint64(QDateTime::currentSecsSinceEpoch());
        fetchInto(results, vimeoSearchURL(query, page, nonce, timestamp), kVimeo, vimeoNodes, "//videos/@total");
    }
    return results;
}

void ZROnlineSearch::storeOnlineMatches(ZRLibraryContainer container, const ZRDictionary& results)
{
    ZRDictionary record = container.record();
    const ZRDictionary search = record.dictionaryForKey(QStringLiteral("Search"));
    if (search.isNil() || search.stringForKey(kQuery) != results.stringForKey(kQuery))
        return; // the query changed meanwhile
    // The merge works on a copy, since mergeSite adds and removes keys and the caller's results
    // are to stay as they were.
    ZRDictionary merged = results.copy();
    const ZRArray knownYouTube = search.arrayForKey(kYouTube.matches());
    const ZRArray knownVimeo = search.arrayForKey(kVimeo.matches());
    qsizetype newYouTube = 0;
    qsizetype newVimeo = 0;
    if (merged.containsKey(kYouTube.nodes())) {
        const ZRVideoSite site(1);
        newYouTube = mergeSite(merged, knownYouTube, kYouTube, [&site](const ZRDictionary& node) {
            const QString id = node.stringForKey(kNodeID);
            const QString address = site.address();
            const QString images = site.address(ZRVideoSite::kImageAddress);
            // The null pointer is spelled out with its type because the lambda's return type is
            // deduced, and both returns must agree.
            if (address.isEmpty())
                return std::shared_ptr<ZRMovieRepresentationOnlineStub>();
            return makeStub(QUrl(address + QStringLiteral("/watch?v=") + QString::fromUtf8(QUrl::toPercentEncoding(id))),
                kYouTube.site,
                images.isEmpty() ? QString() : QStringLiteral("%1/vi/%2/0.jpg").arg(images, QString::fromUtf8(QUrl::toPercentEncoding(id))));
        });
    }
    if (merged.containsKey(kVimeo.nodes())) {
        newVimeo = mergeSite(merged, knownVimeo, kVimeo, [](const ZRDictionary& node) {
            return makeStub(QUrl(node.stringForKey(kNodeURL), QUrl::StrictMode), kVimeo.site, node.stringForKey(kNodePoster));
        });
    }

    // The dictionary the last steps edit: the current search while nothing new has come, or the
    // merged one once it has taken its place in the record.
    ZRDictionary inPlace = search;
    if (newYouTube + newVimeo > 0) {
        // The results carry the lists so far; searching is over.
        for (const auto& [keys, known] : { std::pair(kYouTube, knownYouTube), std::pair(kVimeo, knownVimeo) }) {
            // A site that was not asked or did not answer has no matches key in merged. Its known
            // list is carried over here, or replacing the record would lose it.
            if (!merged.containsKey(keys.matches()))
                merged.setObject(known.isNil() ? ZRArray::create() : known, keys.matches());
        }
        record.setObject(merged, QStringLiteral("Search"));
        inPlace = merged;
    } else {
        // With nothing new the merged copy is discarded and the current search keeps its lists;
        // only the mark of a running search goes.
        inPlace.removeObjectForKey(kSearching);
    }
    // A site that brought nothing new is asked for no further pages.
    if (newYouTube == 0)
        inPlace.setObject(QString::number(knownYouTube.isNil() ? 0 : knownYouTube.count()), kYouTube.overallCount());
    // The site's reported total gives way to the number already held: with 50 matches known and
    // 1200 reported, the count becomes "50", so known and overall agree.
    if (newVimeo == 0)
        inPlace.setObject(QString::number(knownVimeo.isNil() ? 0 : knownVimeo.count()), kVimeo.overallCount());
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateUserInterface();
}
