#pragma once

#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSortFunctions.h"
#include "library/smart/ZRSmartCriteria.h"
#include "platform/values/ZRValue.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ZRSmartGroupEvaluationContext;
class ZRSmartGroupEvaluator;
struct ZRSmartMovieFacts;

// One subgroup made during an evaluation: its record, its "Children" (kept at hand,
// so that placing a movie looks nothing up), and the aggregates of the movies
// placed into it, which the date order of the subgroups reads.
struct ZRDividedSubgroup {
    ZRDictionary record;
    ZRArray children;
    // The latest date added and the largest iPhoto time (0 without one) of its movies.
    std::optional<ZRDate> latestDate;
    qint64 largestIPhotoTime = 0;

    // Adds a child (a proxy, or at a level with more below, the movie itself) that
    // stands for the movie of the facts.
    void add(const ZRValue& child, const ZRSmartMovieFacts& facts);
};

// The subgroups of one container made during one evaluation, by key (the
// lower-cased name unless another key is given), in the order they were made.
class ZRDividedDictionary {
public:
    // The subgroup under the key; null when there is none.
    ZRDividedSubgroup* find(const QString& key);
    ZRDividedSubgroup& setObject(const ZRDictionary& subgroup, const QString& key);
    // Takes the subgroup under the key out (nil when there is none).
    ZRDictionary takeObjectForKey(const QString& key);
    bool isEmpty() const { return m_order.isEmpty(); }
    // The subgroups in the order they were made.
    QList<ZRDictionary> subgroups() const;
    // The same with their aggregates.
    std::vector<const ZRDividedSubgroup*> dividedSubgroups() const;

private:
    // Subgroups are kept by pointer: the divided dictionary hands them out while
    // it grows.
    QHash<QString, std::shared_ptr<ZRDividedSubgroup>> m_subgroups;
    QStringList m_order;
};

// The division of a smart group's (or generated subgroup's) included movies into
// generated subgroups ("Subsmart" containers) by the subdivider of its criteria,
// and the finishing of the container afterwards: the others subgroup, the order,
// deeper levels of a multi-level tag division, strictness and "Flatten". One
// object per container and evaluation, used only by the thread that evaluates the
// container's smart group.
//
// Subgroup IDs are the parent's ID, "::" and the subgroup's key, so the same
// subgroups get the same IDs at every refresh and their kept settings find them.
class ZRSubdivision {
public:
    ZRSubdivision(ZRSmartGroupEvaluationContext& context, ZRLibraryContainer container,
        const ZRSmartCriteria& criteria, int level);

    // Reads the subdivider of this level. False when the container must stay empty:
    // a multi-level "Subdivider Tag" asked for a level beyond its tags (logged).
    bool prepare();
    // Whether movies go into subgroups (else the evaluation adds them to the
    // container itself).
    bool isActive() const { return m_criteria.subdivider != ZRSmartCriteria::Subdivider::None; }

    // Places one included movie (an original of the filtered list) into its
    // subgroups. The caller holds the movie's evaluation lock.
    void placeMovie(const ZRValue& movie, const ZRSmartMovieFacts& facts);

    // After every movie is placed.
    void finish(ZRSmartGroupEvaluator& evaluator, bool flatten);

    // The subgroup under the key, made and entered in containersByID (under its
    // lock) and the divided dictionary when it is not there yet. Without a key and
    // a name the name is the localized "Other"; without a key the key is the
    // lower-cased name. A day name ("yyyy-MM-dd") becomes "Year-Month-Day Name".
    static ZRDividedSubgroup& subsmartGroupForKey(ZRSmartGroupEvaluationContext& context, QString key,
        ZRDividedDictionary& divided, QString name, const QString& dayName, const QString& parentID, bool* isNew);

private:
    // The subgroup a movie joins, made when needed; isNew tells whether it was.
    ZRDividedSubgroup& subgroup(const QString& key, const QString& name, const QString& dayName, bool* isNew = nullptr);
    // Gives the subgroups to be sorted the aggregates their date order reads, as
    // the containers would find them by walking their movies, and answers them in
    // the subgroups' order.
    std::vector<ZRDateSortKeys> storeAggregates() const;
    // The next level of a multi-level tag division, below each of the subgroups.
    void evaluateNextLevel(ZRSmartGroupEvaluator& evaluator, const ZRArray& subgroups, bool flatten);
    void placeByTags(const ZRValue& movie, const ZRSmartMovieFacts& facts);
    // Adds the movie to a tag subgroup: the movie itself when more levels follow
    // (it is the next level's input), else a new proxy. A new subgroup is marked
    // "Subdivided" and, in values mode, given its branch (the name appended unless
    // it is the others subgroup).
    void addToTagSubgroup(const ZRValue& movie, const ZRSmartMovieFacts& facts, const QString& key,
        const QString& name, bool isOthers);
    static void addProxy(ZRDividedSubgroup& subgroup, const ZRSmartMovieFacts& facts);
    void dissolveSingleChild(const ZRLibraryContainer& child);

    ZRSmartGroupEvaluationContext& m_context;
    ZRLibraryContainer m_container;
    const ZRSmartCriteria& m_criteria;
    int m_level;
    QString m_parentID;
    ZRDividedDictionary m_divided;
    bool m_madeSubgroup = false;
    // The tag division of this level.
    bool m_booleanMode = false;
    bool m_moreLevels = false;
    QString m_tagName;
    QString m_tagKey;
    qsizetype m_tagValueIndex = -1;
    QSet<QString> m_valuesUsedAbove;
    // Movies share names and tag values: the subgroups by the exact name they were
    // asked for without a key, and the parts (trimmed, and as keys) of each tag
    // value met, so that placing a movie lower-cases and splits nothing again.
    QHash<QString, ZRDividedSubgroup*> m_subgroupsByName;
    QHash<QString, QList<std::pair<QString, QString>>> m_partsByTagValue;
    // The parts of a tag value that name subgroups: trimmed, not empty, not used above.
    const QList<std::pair<QString, QString>>& partsOfTagValue(const QString& value);
};

// Folds the small subgroups of a smart group (and, recursively, of its subgroups):
// those with at most threshold raw children, and with behaviour 1 also the others
// subgroups, go into "Other" (behaviour 0), into the parent (1) or away (2).
void processMinoritiesWithThreshold(
    ZRSmartGroupEvaluationContext& context, int threshold, int othersBehavior, ZRLibraryContainer group);
