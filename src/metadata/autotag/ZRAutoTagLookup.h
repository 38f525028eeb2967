#pragma once

#include "metadata/autotag/ZRAutoTagOptions.h"
#include "metadata/autotag/ZRProductSearchRequest.h"

#include <QByteArray>
#include <QString>

// One title search of the product database, answered with its matches
// (ZRAutoTagMatch). Blocks for up to 5 seconds; runs on any thread with the
// settings and options taken on the main thread.
//
// The answer reached the service only when it came with HTTP status 200 and is an
// "ItemSearchResponse" holding "Items": then the error is "No Matches" (whether or
// not matches were found; callers look at the count first). Anything else (no
// address or secret, no answer, an error status or document, a page that is no
// such answer) is "Internet Connection Failed" with a log line, and no matches.
class ZRAutoTagLookup {
public:
    static inline const QString ConnectionFailedError = QStringLiteral("Internet Connection Failed");
    static inline const QString NoMatchesError = QStringLiteral("No Matches");

    ZRAutoTagLookup(ZRProductSearchRequest::Settings settings, ZRAutoTagOptions options);

    ZRArray matchesForName(const QString& name, QString* error) const;
    // The matches of an answer that reached the service, filtered and combined:
    // items with a title and at least two tags; titles listing several films ("/")
    // only when the name does too or when asked for; once a title containing the
    // name was kept, only titles containing it.
    ZRArray matchesInAnswer(const QByteArray& answer, const QString& name, bool* reachedService) const;

private:
    ZRProductSearchRequest::Settings m_settings;
    ZRAutoTagOptions m_options;
};
