/*
 * Merges the tags of several movies into one list of editable rows, and decides how a row may be
 * deleted. mergeTags() gathers rows in a hash by lower-case name: movies first, in order, then the
 * census, then persistent names, each later source filling in names still lacking. The notes row
 * is then taken out and the rest sorted. Deletion works on the finished rows and relies on the
 * counter and agreement marks set during the merge.
 */
#include "metadata/info/ZRInfoTagRows.h"

#include "library/search/ZRSortFunctions.h"
#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "metadata/info/ZRInfoTagRow.h"

#include <QHash>

#include <algorithm>

using Row = ZRInfoTagRow;

namespace {

bool sameValue(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The rows by lower-case tag name while they are merged.
using RowsByKey = QHash<QString, ZRDictionary>;

void mergeMovie(RowsByKey& rows, const ZRDictionary& tags, bool firstMovie)
{
    if (!tags.isNil()) {
        for (const auto& [key, value] : tags.entries()) {
            const ZRDictionary entry = value.toDictionary();
            auto found = rows.find(key);
            if (found != rows.end()) {
                ZRDictionary& row = *found;
                // "Drama" and "drama" agree and the first spelling stays; "Drama" and "Comedy"
                // leave an empty, disabled row. No later movie in the merge enables a row again.
                if (!sameValue(Row::value(row), ZRTagEntry::value(entry))) {
                    Row::markDisagreed(row);
                    row.setObject(QStringLiteral(""), Row::ValueKey);
                }
                row.setInteger(row.longLongForKey(Row::CounterKey) + 1, Row::CounterKey);
                continue;
            }
            // The editor's marks go on a copy, not into the movie's own entry. A tag first met
            // after the first movie starts disabled, since the earlier movies lack it.
            ZRDictionary row = entry.isNil() ? ZRDictionary::create() : entry.deeplyMutableCopy();
            row.setInteger(firstMovie ? 1 : 0, Row::EnabledKey);
            if (firstMovie)
                row.setInteger(1, Row::UndisablableKey);
            row.setObject(key.toString(), Row::OriginalLowercaseTagNameKey);
            row.setInteger(1, Row::CounterKey);
            rows.insert(key, row);
        }
    }
    // After the first movie, all rows come from its own tags, so none can be lacking. For later
    // movies the loop below disables rows they lack; a movie with nil tags disables them all.
    if (firstMovie)
        return;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (tags.isNil() || !tags.containsKey(it.key()))
            Row::markDisagreed(*it);
    }
}

void mergeCensus(RowsByKey& rows, const ZRDictionary& census)
{
    for (const auto& [key, value] : census.entries()) {
        const ZRDictionary type = value.toDictionary();
        auto found = rows.find(key);
        if (found == rows.end()) {
            ZRDictionary row = Row::emptyAgreedRow(type.stringForKey(ZRTagTypeEntry::NameKey));
            row.setInteger(Row::CensusCounter, Row::CounterKey);
            // Compares the edited movies' count with the library's: a tag on 2 edited movies and
            // counted 5 times becomes a census row, while one counted 2 times keeps its 2.
            rows.insert(key, row);
        } else if (found->longLongForKey(Row::CounterKey) < type.longLongForKey(ZRTagTypeEntry::CounterKey)) {
            found->setInteger(Row::CensusCounter, Row::CounterKey);
        }
    }
}

} // namespace

ZRInfoTagRows::Merge ZRInfoTagRows::mergeTags(
    const QList<ZRDictionary>& movieTags, const ZRDictionary& census, const ZRDictionary& persistentNames)
{
    RowsByKey rows;
    for (qsizetype i = 0; i < movieTags.size(); ++i)
        mergeMovie(rows, movieTags.at(i), i == 0);
    if (!census.isNil())
        mergeCensus(rows, census);
    if (!persistentNames.isNil()) {
        for (const auto& [key, name] : persistentNames.entries()) {
            if (!rows.contains(key))
                rows.insert(key, Row::emptyAgreedRow(name.toString()));
        }
    }
    if (!rows.contains(Row::TagsKey))
        rows.insert(Row::TagsKey, Row::emptyAgreedRow(QStringLiteral("Tags")));

    Merge merge;
    // take() also removes the notes from the hash, which keeps them out of the list built below.
    merge.notesRow = rows.take(Row::NotesKey);
    if (merge.notesRow.isNil())
        merge.notesRow = Row::emptyAgreedRow(QStringLiteral("Notes"));
    merge.rows = ZRArray::create();
    QList<ZRValue>& list = merge.rows.mutableList();
    list.reserve(rows.size());
    for (const ZRDictionary& row : std::as_const(rows))
        list.append(row);
    sort(merge.rows);
    return merge;
}

void ZRInfoTagRows::sort(ZRArray& rows)
{
    QList<ZRValue>& list = rows.mutableList();
    // Stable, so rows that compare equal keep their order when a list is sorted again.
    std::stable_sort(
        list.begin(), list.end(), [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
}

bool ZRInfoTagRows::canDeleteTag(const ZRDictionary& row)
{
    // An agreed census row without a value has nothing to remove from the edited movies. A
    // disagreed one can be deleted despite its empty value, because single movies may still hold
    // values of their own.
    if (!Row::isUsedBeyondEditedMovies(row) || !Row::isUndisablable(row))
        return true;
    return !Row::value(row).isEmpty();
}

bool ZRInfoTagRows::canClear(const ZRArray& rows)
{
    // An empty list gives false.
    return std::any_of(rows.begin(), rows.end(), [](const ZRValue& row) { return canDeleteTag(row.toDictionary()); });
}

ZRInfoTagRows::Deletion ZRInfoTagRows::deleteTag(ZRArray& rows, ZRDictionary row, ZRDictionary& persistentNames)
{
    if (!canDeleteTag(row))
        return Deletion::Refused;
    if (!Row::isTagsRow(row) && !Row::isUsedBeyondEditedMovies(row)) {
        // Removal goes by identity, so the caller must pass the record held in the list, not an
        // equal copy.
        rows.removeObjectIdenticalTo(row);
        if (!persistentNames.isNil())
            persistentNames.removeObjectForKey(Row::name(row).toLower());
        return Deletion::Removed;
    }
    // Enabled must be 1 for the empty value to reach each movie; at 0,
    // ZRInfoTagApplication::newTags() would let several movies keep their own values.
    row.setInteger(1, Row::EnabledKey);
    row.setObject(QStringLiteral(""), Row::ValueKey);
    return Deletion::Emptied;
}
