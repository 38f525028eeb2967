#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

class ZRMovieRepresentationPrototype;

// The dates of the movies whose test reached a relative date rule, about the cutoff
// of the rule: the latest before it and the earliest at or after it. While a new
// cutoff lies above the one and at most the other, every such movie's test answers
// as before.
struct ZRSmartDateWindow {
    double latestBefore = -std::numeric_limits<double>::infinity();
    double earliestAtOrAfter = std::numeric_limits<double>::infinity();

    void note(double date, double cutoff)
    {
        if (date < cutoff)
            latestBefore = std::max(latestBefore, date);
        else
            earliestAtOrAfter = std::min(earliestAtOrAfter, date);
    }
    bool holds(double cutoff) const { return latestBefore < cutoff && cutoff <= earliestAtOrAfter; }
};

// The windows of a group's two relative date rules.
struct ZRSmartDateWindows {
    ZRSmartDateWindow dateAdded;
    ZRSmartDateWindow lastPlayback;
};

// What smart-group evaluation knows of one movie. Movies fill their caches lazily
// (names, dates, tag values, durations that open the movie, sizes that read the
// file), which is not safe on several threads at once; so every value the
// evaluation reads is taken on the main thread before the groups are evaluated
// concurrently. Values no group of the refresh needs are left empty.
struct ZRSmartMovieFacts {
    std::shared_ptr<ZRMovieRepresentationPrototype> movie; // null for other items
    QString displayName;
    // The rest of the name chain of the date order (after date and iPhoto time):
    // a group kept from the last refresh compares them to tell a moved movie.
    QString sortName;
    QString uniqueID;
    // The name rule's value: the display name or (by the user default) the URL
    // string, lower-cased; "" without one. Empty when no group has a name rule.
    QString lowercaseNameForRule;
    int rating = 0;
    double duration = 0;
    ZRDate date;
    // The time stamp of the external media library (the least number without one).
    qint64 iPhotoTime = 0;
    ZRDate lastPlaybackDate;
    bool wasPlayed = false;
    // The lower-case value ("" when the movie lacks the tag) of each tag a rule
    // reads, at the rule's factIndex.
    QList<QString> lowercaseTagValues;
    // The same values read as numbers (0 when no number), when a rule compares numbers.
    QList<double> tagNumbers;
    // The "Value" as stored (null without one) of each tag that divides into
    // subgroups, at subdividerTagIndex of its lower-case name.
    QList<QString> tagValues;
    // The "Tag" of every tag the movie carries, for boolean-tag subgroups.
    QStringList tagNames;
    // Names of the subgroups the movie goes to by time, size, date added and last
    // playback ("Year-Month-Day Name" beside the day names); null for none.
    QString durationText;
    QString fileSizeText;
    QString dateAddedName;
    QString dateAddedDayName;
    QString lastPlaybackName;
    QString lastPlaybackDayName;
    // Index into libraryFolderNames of the first library folder holding the file; -1 for none.
    int libraryFolder = -1;
};

// What one refresh found changed among the filtered movies since the last: the
// facts the last refresh evaluated (none for a movie new to the filtered movies)
// and the facts of now (null for a movie that left them).
struct ZRSmartMovieChange {
    std::optional<ZRSmartMovieFacts> before;
    const ZRSmartMovieFacts* now = nullptr;
};

// What a smart group's evaluation left, kept so that the next refresh can keep the
// group's children when none of its members changed (docs/smart-groups.md).
struct ZRSmartGroupKeptResult {
    // The group's settings the evaluation read (criteria, "Flatten", manual
    // orders, unique ID), copied deeply.
    ZRDictionary settings;
    // The children array the evaluation left and its count: anything else that
    // wrote the group's children makes it evaluated again.
    ZRArray children;
    qsizetype childCount = 0;
    // The subgroups the evaluation entered in containersByID, by unique ID.
    QList<std::pair<QString, ZRDictionary>> enteredContainers;
    // Every container of the group's tree below the group, whose lists made from
    // its children are dropped when the group is kept.
    QList<ZRDictionary> subtreeContainers;
    // Per relative date rule: the latest date before its cutoff and the earliest at
    // or after it among the movies whose test reached the rule, so that a later
    // cutoff between them changes no movie's result.
    ZRSmartDateWindows dateWindows;
    // The refresh that evaluated or kept the group.
    quint64 generation = 0;
};

// The movie facts kept from one refresh to the next, by movie. A movie's facts are
// taken again only when its change stamp moved since they were taken; all of them
// when what the groups need of the movies changed (the tags their rules read, the
// subdivisions, the settings the facts follow). Facts of movies that are no longer
// among the filtered movies are dropped at the next refresh. Main thread only; the
// evaluation's threads only read the facts.
class ZRSmartMovieFactsStore {
public:
    struct Entry {
        ZRSmartMovieFacts facts;
        quint32 stamp = 0;
        // Movies without a change stamp (other items) are taken at every refresh.
        bool hasStamp = false;
        // The refresh that last met the movie.
        quint64 generation = 0;
    };

    ZRSmartMovieFactsStore() = default;
    ZRSmartMovieFactsStore(const ZRSmartMovieFactsStore&) = delete;
    ZRSmartMovieFactsStore& operator=(const ZRSmartMovieFactsStore&) = delete;
    // The facts hold movies: they are let go of on the main thread.
    ~ZRSmartMovieFactsStore() = default;

    // Starts a refresh whose groups need the facts described by the text (anything
    // that decides what a movie's facts hold): a different description drops all.
    void beginRefresh(const QString& description);
    // The entry of the item (made empty for a new one) and whether its facts must
    // be taken: new, without a change stamp, or with a stamp that moved. A taken
    // entry is marked with the movie's stamp by markTaken after its facts are in.
    Entry& entryForItem(const ZRValue& item, bool* mustTake);
    void markTaken(Entry& entry, const ZRValue& item);
    // Drops the facts of movies this refresh did not meet.
    void endRefresh();
    // The facts of the item (originals only) when this refresh met it; null otherwise.
    const ZRSmartMovieFacts* factsFor(const void* identity) const;

    // Whether this refresh took every movie's facts anew (the first refresh, other
    // needs): nothing of the last evaluation can be kept.
    bool tookAllAnew() const { return m_tookAllAnew; }
    // The movies whose facts were taken again, joined or left, with the facts
    // before and now (valid until the next beginRefresh).
    const std::vector<ZRSmartMovieChange>& changes() const { return m_changes; }
    // Lets go of them (they may hold movies that left the library).
    void dropChanges();
    quint64 generation() const { return m_generation; }

    // What each smart group's evaluation left, by the group's record. Dropped with
    // the facts.
    ZRSmartGroupKeptResult* keptResultOfGroup(const ZRDictionary& group);
    void keepResultOfGroup(const ZRDictionary& group, ZRSmartGroupKeptResult result);
    // Drops the results of groups this refresh did not meet, and notes how many
    // groups it evaluated (the rest were kept).
    void dropResultsOfGroupsNotMet(qsizetype evaluatedGroups);
    qsizetype lastEvaluatedGroupCount() const { return m_evaluatedGroupCount; }

    // Drops all facts (no smart groups any more, another library).
    void clear();
    qsizetype count() const { return m_entries.size(); }
    // How many facts the last refresh took rather than kept.
    qsizetype lastTakenCount() const { return m_takenCount; }

private:
    QHash<const void*, std::shared_ptr<Entry>> m_entries;
    std::vector<ZRSmartMovieChange> m_changes;
    bool m_tookAllAnew = true;
    // Held by record: the record keeps its identity while the group lives.
    QHash<const void*, std::pair<ZRDictionary, ZRSmartGroupKeptResult>> m_groupResults;
    QString m_description;
    quint64 m_generation = 0;
    qsizetype m_takenCount = 0;
    qsizetype m_evaluatedGroupCount = 0;
};
