#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

class ZRLibraryContainer;

// The video-site search of online containers: one page of results per request,
// fetched on a thread of its own and merged into the container on the main thread.
//
// Video site 11 is asked through its REST service, signed with OAuth 1.0
// (HMAC-SHA1, consumer key and secret from the settings, no token); video site 1
// through its search feed. Both are asked over https only (plain http only to this
// machine), and never when their address or key is empty. The query and every
// parameter are escaped by OAuth's rules, so that "&", "+" and letters outside
// ASCII reach the site as they were typed. Results become online stubs; a
// result's page and poster count only as http or https addresses. Neither the
// key, the secret nor a signed address is ever logged.
class ZROnlineSearch {
public:
    static constexpr int kResultsPerRequest = 50;

    // The page of each site the request asks for ("Search YouTube", "YouTube Start
    // Index", "Search Vimeo", "Vimeo Page"): {"Query", the two flags, "YouTube XML
    // Nodes" and "YouTube Overall Count", "Vimeo XML Nodes" and "Vimeo Overall Count"
    // for the sites that answered}. The nodes are records of the fields a result
    // needs. Blocks (5 s per site); any thread.
    static ZRDictionary resultsForRequest(const ZRDictionary& request);
    // Merges results into the container's search (main thread): results of another
    // query are dropped; new results become stubs after those already there; a site
    // that brought nothing new asks for no further pages.
    static void storeOnlineMatches(ZRLibraryContainer container, const ZRDictionary& results);

    // The requests. Null when the site is not asked (no address, no key, an address
    // that is not https).
    static QUrl youTubeFeedURL(const QString& query, const QString& startIndex);
    static QUrl vimeoSearchURL(const QString& query, const QString& page, const QString& nonce, quint64 timestamp);
    // OAuth 1.0's parts, for the signed request.
    static QString vimeoParameterString(
        const QString& consumerKey, const QString& query, const QString& page, const QString& nonce, quint64 timestamp);
    static QString vimeoSignature(const QString& endpoint, const QString& parameterString, const QString& consumerSecret);
    // https, or http to this machine.
    static bool isServiceURL(const QUrl& url);
};
