#pragma once

#include "library/items/ZRLibraryContainer.h"
#include "library/smart/ZRSmartCriteria.h"
#include "platform/values/ZRValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

class ZRMovieRepresentationPrototype;

// What smart-group evaluation knows of one movie. Movies fill their caches lazily
// (names, dates, tag values, durations that open the movie, sizes that read the
// file), which is not safe on several threads at once; so every value the
// evaluation reads is taken here, on the main thread, before the groups are
// evaluated concurrently. Values no group of the refresh needs are left empty.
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

// The state one refresh shares among its smart groups: the settings read once,
// the movie facts, and the few things the concurrent evaluation writes, each under
// a lock of its own (new subgroups in containersByID, the earliest expiry, the log
// lines and beeps that wait for the main thread).
class ZRSmartGroupEvaluationContext {
public:
    // The containers-by-ID index of the refresh, which new subgroups enter, and the
    // library folders (the current one first) for the library-folder subgroups.
    ZRSmartGroupEvaluationContext(ZRDictionary containersByID, QStringList libraryPaths);
    // The facts (several strings for each movie) are freed on several threads.
    ~ZRSmartGroupEvaluationContext();

    // Main thread, before the concurrent pass: reads each group's active criteria
    // and the user defaults, and takes the facts of the movies that the groups'
    // criteria need.
    void prepare(const QList<ZRLibraryContainer>& groups, const ZRArray& movies);

    // Read-only while groups are evaluated.
    const ZRSmartCriteria& criteriaOfGroup(qsizetype index) const { return m_criteria[size_t(index)]; }
    // The facts of a movie of the prepared list (originals and their proxies alike);
    // null for anything else.
    const ZRSmartMovieFacts* factsFor(const ZRValue& movie) const;
    // The prepared movies, and the facts of the one at the index.
    const ZRArray& preparedMovies() const { return m_movies; }
    const ZRSmartMovieFacts* factsAtIndex(qsizetype index) const { return &m_facts[size_t(index)]; }

    // Where the facts hold the values of a subdividing tag; -1 for none.
    qsizetype subdividerTagIndex(const QString& lowercaseTag) const { return m_subdividerTags.indexOf(lowercaseTag); }
    int strictness() const { return m_strictness; }
    // Whether generated subgroups take the latest date of their movies as their own.
    bool subgroupsInferDates() const { return m_subgroupsInferDates; }
    const QString& otherName() const { return m_otherName; }
    const QString& noRatingName() const { return m_noRatingName; }
    const QString& neverName() const { return m_neverName; }
    const QStringList& libraryFolderNames() const { return m_libraryFolderNames; }

    // Thread-safe.
    void enterContainer(const ZRDictionary& container, const QString& uniqueID);
    // A date rule's candidate: the seconds after which a movie leaves its period.
    void offerExpiry(double seconds);
    double earliestExpiry() const;
    // Logged (with a beep when asked) on the main thread by flushMessages.
    void deferLogLine(const QString& line, bool beep);
    void flushMessages();

private:
    void takeFacts(ZRSmartMovieFacts& facts, const ZRValue& movie);
    // What follows from the facts taken alone: the names of the time and date
    // subgroups and the numbers of the tag values.
    void deriveFromFacts();

    ZRDictionary m_containersByID;
    std::mutex m_containersLock;
    QStringList m_libraryPaths;
    QStringList m_libraryFolderNames;

    int m_strictness = 0;
    bool m_nameRuleAppliesToURL = false;
    bool m_subgroupsInferDates = false;
    QString m_otherName;
    QString m_noRatingName;
    QString m_neverName;

    std::vector<ZRSmartCriteria> m_criteria;
    ZRArray m_movies;
    std::vector<ZRSmartMovieFacts> m_facts;
    QHash<const void*, qsizetype> m_factsIndex;

    // What the facts must hold, from all groups' criteria.
    QStringList m_ruleTags;
    QStringList m_subdividerTags;
    bool m_needsNameForRule = false;
    bool m_needsTagNames = false;
    bool m_needsTagNumbers = false;
    bool m_needsDuration = false;
    bool m_needsDurationText = false;
    bool m_needsFileSizeText = false;
    bool m_needsDateAddedNames = false;
    bool m_needsLastPlaybackNames = false;
    bool m_needsLibraryFolder = false;

    mutable std::mutex m_expiryLock;
    double m_earliestExpiry = -1.0;

    std::mutex m_messagesLock;
    QList<QPair<QString, bool>> m_messages;
};
