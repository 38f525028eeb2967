/*
 * Turns a movie name into a list of tag matches by one blocking web search. matchesForName builds
 * the request address, fetches it and hands the body of a status 200 answer to matchesInAnswer.
 * That method parses the XML, has a reader turn each item into a match, filters by title and tag
 * count, and joins what is left. Both methods only read the members, so a copy can work on another
 * thread.
 */
#include "metadata/autotag/ZRAutoTagLookup.h"

#include "foundation/ZRDebugLog.h"
#include "foundation/ZRURLExtensions.h"
#include "metadata/autotag/ZRAutoTagItemReader.h"
#include "metadata/autotag/ZRAutoTagMatch.h"
#include "platform/ZRLog.h"

namespace {
using Node = ZRXMLDocument::Node;

// The result depends on the order of the titles, through the flag the caller keeps. For the name
// "Alien", the titles "Predator", "Alien" and "Heat" in that order keep the first two: "Predator"
// passes while the flag is still false, "Heat" fails once "Alien" has set it. The comparison is
// case-sensitive.
bool keepsTitle(const QString& title, const QString& name, bool showMultiMovieMatches, bool& keptTitleWithName)
{
    if (!showMultiMovieMatches && title.contains(u'/') && !name.contains(u'/'))
        return false;
    if (title.contains(name)) {
        keptTitleWithName = true;
        return true;
    }
    return !keptTitleWithName;
}
} // namespace

ZRAutoTagLookup::ZRAutoTagLookup(ZRProductSearchRequest::Settings settings, ZRAutoTagOptions options)
    : m_settings(std::move(settings))
    , m_options(std::move(options))
{
}

ZRArray ZRAutoTagLookup::matchesForName(const QString& name, QString* error) const
{
    ZRArray matches = ZRArray::create();
    if (error)
        *error = QString();
    if (name.isEmpty())
        return matches;
    // Set before anything can fail, so that the early returns below report it; only an answer that
    // reached the service replaces it.
    if (error)
        *error = ConnectionFailedError;
    if (!m_settings.allowsSearch())
        return matches;
    const QUrl url = ZRProductSearchRequest(m_settings, name, QDateTime::currentDateTimeUtc()).url();
    if (!url.isValid())
        return matches;
    const QString host = url.host();
    int status = 0;
    const std::optional<QByteArray> answer = dataViaSynchronousConnectionWithReturnedURL(url, nullptr, &status);
    if (!answer) {
        ZRLog(QStringLiteral("cannot search the product database <%1>: no answer").arg(host));
        return matches;
    }
    bool reachedService = false;
    if (status == 200)
        matches = matchesInAnswer(*answer, name, &reachedService);
    if (!reachedService) {
        ZRLog(QStringLiteral("cannot search the product database <%1>: HTTP status %2 without an item search answer")
                  .arg(host)
                  .arg(status));
        return ZRArray::create();
    }
    if (error)
        *error = NoMatchesError;
    return matches;
}

ZRArray ZRAutoTagLookup::matchesInAnswer(const QByteArray& answer, const QString& name, bool* reachedService) const
{
    ZRArray matches = ZRArray::create();
    *reachedService = false;
    const std::unique_ptr<ZRXMLDocument> document = ZRXMLDocument::documentWithData(answer);
    if (!document)
        return matches;
    ZRDebugLog(QStringLiteral("AWS response: %1"), QString::fromUtf8(answer));
    const Node root = document->rootElement();
    const Node items = ZRXMLDocument::localName(root) == QLatin1String("ItemSearchResponse")
        ? ZRXMLDocument::firstChildElement(root, QStringLiteral("Items"))
        : nullptr;
    if (!items)
        return matches;
    *reachedService = true;
    const ZRAutoTagItemReader reader(m_options);
    bool keptTitleWithName = false;
    for (Node item : ZRXMLDocument::childElements(items, QStringLiteral("Item"))) {
        const ZRDictionary match = reader.infoAutoTagValuesForXMLItem(*document, item);
        const QString title = match.stringForKey(ZRAutoTagMatch::TitleKey);
        // Tested before keepsTitle, so that an item dropped here cannot set the flag and shut out
        // later titles.
        if (match.isNil() || match.dictionaryForKey(ZRAutoTagMatch::TagsKey).count() < 2 || title.isEmpty())
            continue;
        if (keepsTitle(title, name, m_options.showMultiMovieMatches, keptTitleWithName))
            matches.addObject(match);
    }
    return ZRAutoTagMatch::combinedMatches(matches, m_options.tagNameForKeyword(ZRAutoTagItemReader::GenreAttribute),
        m_options.tagNameForKeyword(ZRAutoTagItemReader::ReviewAttribute));
}
