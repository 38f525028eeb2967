#pragma once

#include "library/items/ZRLibraryContainer.h"
#include "library/smart/ZRSmartCriteria.h"
#include "library/smart/ZRSmartMovieFactsStore.h"
#include "platform/values/ZRValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

// The state one refresh shares among its smart groups: the settings read once,
// the movie facts (kept in a store from one refresh to the next), and the few things the concurrent evaluation writes, each under
// a lock of its own (new subgroups in containersByID, the earliest expiry, the log
// lines and beeps that wait for the main thread).
class ZRSmartGroupEvaluationContext {
public:
    // The containers-by-ID index of the refresh, which new subgroups enter, the
    // library folders (the current one first) for the library-folder subgroups, and
    // the facts kept from the last refresh.
    ZRSmartGroupEvaluationContext(ZRDictionary containersByID, QStringList libraryPaths, ZRSmartMovieFactsStore& store);

    // Main thread, before the concurrent pass: reads each group's active criteria
    // and the user defaults, and takes the facts the groups' criteria need of the
    // movies that changed since the store took them (of all movies when the needs
    // changed).
    void prepare(const QList<ZRLibraryContainer>& groups, const ZRArray& movies);

    // Read-only while groups are evaluated.
    const ZRSmartCriteria& criteriaOfGroup(qsizetype index) const { return m_criteria[size_t(index)]; }
    // The facts of a movie of the prepared list (originals and their proxies alike);
    // null for anything else.
    const ZRSmartMovieFacts* factsFor(const ZRValue& movie) const;
    // The prepared movies, and the facts of the one at the index.
    const ZRArray& preparedMovies() const { return m_movies; }
    const ZRSmartMovieFacts* factsAtIndex(qsizetype index) const { return m_facts[size_t(index)]; }

    // Main thread, after prepare: which groups must be evaluated (by index). A group
    // evaluated or kept at the last refresh keeps its children when its settings
    // and children are as that refresh left them, its date rules' cutoffs changed no
    // movie's test, and no movie that changed, joined or left the filtered movies
    // was or is a member, unless it is a member both times with the same facts for
    // its place and order. A kept group's subgroups enter containersByID again,
    // its lists made from children are dropped, and its expiry is offered.
    std::vector<qsizetype> groupsToEvaluate(const QList<ZRLibraryContainer>& groups);
    // Main thread, after the evaluation: keeps what it left for the next refresh.
    void keepResults(const QList<ZRLibraryContainer>& groups, const std::vector<qsizetype>& evaluated);
    // The date windows the evaluation of the prepared group notes; null for a
    // container that is none of them.
    ZRSmartDateWindows* dateWindowsOf(const ZRLibraryContainer& group);
    // The group's thread, after its evaluation: notes the containers of its tree.
    void noteTreeOfGroup(qsizetype index, const ZRLibraryContainer& group);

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
    // What decides what the facts hold: a store's facts taken for another
    // description are taken again.
    QString factsDescription() const;
    void takeFacts(ZRSmartMovieFacts& facts, const ZRValue& movie);
    // What follows from the facts just taken alone: the names of the time and
    // date subgroups and the numbers of the tag values.
    void deriveFromFacts(const std::vector<ZRSmartMovieFacts*>& taken);
    // Whether the kept result of the group (its index) still stands, with the date
    // windows widened by the movies that changed.
    bool keptResultStands(qsizetype index, const ZRDictionary& record, const ZRDictionary& settings,
        const ZRSmartGroupKeptResult& kept, ZRSmartDateWindows& windows) const;
    // Lets the group's kept subgroups enter containersByID and drops their lists.
    void reinstateKeptGroup(const ZRLibraryContainer& group, const ZRSmartGroupKeptResult& kept);

    ZRDictionary m_containersByID;
    std::mutex m_containersLock;
    // Every container entered while groups were evaluated, by unique ID.
    std::vector<std::pair<QString, ZRDictionary>> m_enteredContainers;
    QStringList m_libraryPaths;
    QStringList m_libraryFolderNames;

    int m_strictness = 0;
    int m_dateSortingBinSize = 0;
    bool m_nameRuleAppliesToURL = false;
    bool m_subgroupsInferDates = false;
    QString m_otherName;
    QString m_noRatingName;
    QString m_neverName;

    std::vector<ZRSmartCriteria> m_criteria;
    // By group index: the date windows of its evaluation, and its settings as read
    // by groupsToEvaluate.
    std::vector<ZRSmartDateWindows> m_dateWindows;
    std::vector<ZRDictionary> m_groupSettings;
    // Every container of the group's tree after its evaluation (the group's
    // thread collects them), whose lists a kept group drops at the next refresh.
    std::vector<QList<ZRDictionary>> m_subtreeContainers;
    QHash<const void*, qsizetype> m_groupIndexes;
    ZRSmartMovieFactsStore& m_store;
    ZRArray m_movies;
    // The store's facts of m_movies, in their order.
    std::vector<const ZRSmartMovieFacts*> m_facts;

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
    // The file browser's tags are read from the files at every refresh.
    bool m_readsFileBrowserTags = false;

    mutable std::mutex m_expiryLock;
    double m_earliestExpiry = -1.0;

    std::mutex m_messagesLock;
    QList<QPair<QString, bool>> m_messages;
};
