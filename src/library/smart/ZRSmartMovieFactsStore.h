#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ZRMovieRepresentationPrototype;

// What smart-group evaluation knows of one movie. Movies fill their caches lazily
// (names, dates, tag values, durations that open the movie, sizes that read the
// file), which is not safe on several threads at once; so every value the
// evaluation reads is taken on the main thread before the groups are evaluated
// concurrently. Values no group of the refresh needs are left empty.
struct ZRSmartMovieFacts {
    std::shared_ptr<ZRMovieRepresentationPrototype> movie; // null for other items
    QString displayName;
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

    // Drops all facts (no smart groups any more, another library).
    void clear();
    qsizetype count() const { return m_entries.size(); }
    // How many facts the last refresh took rather than kept.
    qsizetype lastTakenCount() const { return m_takenCount; }

private:
    QHash<const void*, std::shared_ptr<Entry>> m_entries;
    QString m_description;
    quint64 m_generation = 0;
    qsizetype m_takenCount = 0;
};
