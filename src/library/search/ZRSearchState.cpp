/*
 * Builds and reads the dictionary that describes one search, for a group of library movies or for
 * online results. The static builders decide which keys exist, and hasMatches later tells by those
 * keys whether a search has been recorded at all. For online searches, the number of matches held
 * is compared with the reported totals: canGetMoreOnlineChildren uses that to allow another page,
 * and nextPageRequest to work out where it begins.
 */
#include "library/search/ZRSearchState.h"

namespace {
// Results per page of the second site; its pages are numbered from 1.
constexpr qint64 kVimeoPageSize = 50;

ZRDictionary pageRequest(const QString& query, qint64 youTubeStartIndex, qint64 vimeoPage)
{
    return ZRDictionary {
        { QStringLiteral("Query"), query },
        { QStringLiteral("Search YouTube"), false },
        { QStringLiteral("YouTube Start Index"), QString::number(youTubeStartIndex) },
        { QStringLiteral("Search Vimeo"), true },
        { QStringLiteral("Vimeo Page"), QString::number(vimeoPage) },
    };
}
} // namespace

ZRSearchState ZRSearchState::groupSearchState(const QString& query, const ZRArray& matches,
    const QString& duplicateSortCriterion, bool searchName, bool searchTags, bool searchLocation, const QString& scope)
{
    ZRDictionary record {
        { QStringLiteral("Query"), query },
        { QStringLiteral("Group Search Matches"), matches },
        { QStringLiteral("Search Name"), searchName },
        { QStringLiteral("Search Tags"), searchTags },
        { QStringLiteral("Search Location"), searchLocation },
        { QStringLiteral("Scope"), scope },
    };
    if (!duplicateSortCriterion.isEmpty())
        record.setObject(duplicateSortCriterion, QStringLiteral("Duplicate Sort Criterion"));
    return ZRSearchState(record);
}

ZRSearchState ZRSearchState::onlineSearchState(const QString& query)
{
    // The empty arrays make hasMatches true from the start, before a result has arrived.
    return ZRSearchState(ZRDictionary {
        { QStringLiteral("Query"), query },
        { QStringLiteral("YouTube Matches"), ZRArray::create() },
        { QStringLiteral("Vimeo Matches"), ZRArray::create() },
        { QStringLiteral("Searching"), true },
        { QStringLiteral("Search YouTube"), false },
        { QStringLiteral("Search Vimeo"), true },
    });
}

ZRDictionary ZRSearchState::firstPageRequest(const QString& query) { return pageRequest(query, 1, 1); }

bool ZRSearchState::hasMatches() const
{
    // Tests for the keys, not their contents: a search that found nothing still counts.
    return m_record.containsKey(QStringLiteral("Group Search Matches"))
        || m_record.containsKey(QStringLiteral("YouTube Matches"))
        || m_record.containsKey(QStringLiteral("Vimeo Matches"));
}

bool ZRSearchState::hasOptions(bool searchName, bool searchTags, bool searchLocation, const QString& scope) const
{
    // The query is not compared, so equal options alone do not mean the same search.
    return m_record.boolForKey(QStringLiteral("Search Name")) == searchName
        && m_record.boolForKey(QStringLiteral("Search Tags")) == searchTags
        && m_record.boolForKey(QStringLiteral("Search Location")) == searchLocation
        && m_record.stringForKey(QStringLiteral("Scope")) == scope;
}

bool ZRSearchState::searchesOnlyVimeo() const
{
    return !m_record.boolForKey(QStringLiteral("Search YouTube"))
        && m_record.boolForKey(QStringLiteral("Search Vimeo"));
}

bool ZRSearchState::canGetMoreOnlineChildren() const
{
    // While a page is being fetched the counts are still the old ones, and a second request would
    // ask for the same page again.
    if (m_record.isNil() || isSearching())
        return false;
    return youTubeMatches().count() < youTubeOverallCount() || vimeoMatches().count() < vimeoOverallCount();
}

ZRDictionary ZRSearchState::nextPageRequest() const
{
    // With 100 of 120 Vimeo results held, 100 / 50 + 1 asks for page 3; with 120 of 120 the answer
    // is 0. The division counts on the earlier pages having been full. YouTube goes by result
    // instead: 25 of 60 held starts at 26.
    const qint64 youTubeCount = youTubeMatches().count();
    const qint64 vimeoCount = vimeoMatches().count();
    return pageRequest(query(), youTubeCount < youTubeOverallCount() ? youTubeCount + 1 : 0,
        vimeoCount < vimeoOverallCount() ? vimeoCount / kVimeoPageSize + 1 : 0);
}
