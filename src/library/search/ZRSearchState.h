#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// The record a container keeps under "Search" (transient, never saved): the query
// it belongs to and its results. A group search holds the matches as collected
// and the options they were collected with; an online container holds the pages
// of video-site results fetched so far, with the totals the sites report, so that
// further pages continue where the last one ended. A handle over the record, like
// ZRLibraryContainer: copies share it.
class ZRSearchState {
public:
    ZRSearchState() = default; // a handle over nil
    explicit ZRSearchState(ZRDictionary record)
        : m_record(std::move(record))
    {
    }
    // A group search's state.
    static ZRSearchState groupSearchState(const QString& query, const ZRArray& matches,
        const QString& duplicateSortCriterion, bool searchName, bool searchTags, bool searchLocation,
        const QString& scope);
    // An online search that just asked for its first pages: no matches yet, "Searching".
    static ZRSearchState onlineSearchState(const QString& query);
    // The request for the first page of each site.
    static ZRDictionary firstPageRequest(const QString& query);

    ZRDictionary record() const { return m_record; }
    bool isNil() const { return m_record.isNil(); }

    QString query() const { return m_record.stringForKey(QStringLiteral("Query")); }
    bool hasMatches() const;

    // Group searches.
    ZRArray groupSearchMatches() const { return m_record.arrayForKey(QStringLiteral("Group Search Matches")); }
    QString duplicateSortCriterion() const { return m_record.stringForKey(QStringLiteral("Duplicate Sort Criterion")); }
    bool hasOptions(bool searchName, bool searchTags, bool searchLocation, const QString& scope) const;

    // Online searches.
    ZRArray youTubeMatches() const { return m_record.arrayForKey(QStringLiteral("YouTube Matches")); }
    ZRArray vimeoMatches() const { return m_record.arrayForKey(QStringLiteral("Vimeo Matches")); }
    qint64 youTubeOverallCount() const { return m_record.longLongForKey(QStringLiteral("YouTube Overall Count")); }
    qint64 vimeoOverallCount() const { return m_record.longLongForKey(QStringLiteral("Vimeo Overall Count")); }
    bool isSearching() const { return m_record.boolForKey(QStringLiteral("Searching")); }
    void setSearching(bool searching) { m_record.setBool(searching, QStringLiteral("Searching")); }
    // The state of a search that asks the second site only, as the program's searches do.
    bool searchesOnlyVimeo() const;
    // A site has reported more results than it has delivered, and no page is being fetched.
    bool canGetMoreOnlineChildren() const;
    // The request for the next page of each site: the start index (1-based) after the
    // results so far, or "0" for a site that has delivered all it reported.
    ZRDictionary nextPageRequest() const;

private:
    ZRDictionary m_record;
};
