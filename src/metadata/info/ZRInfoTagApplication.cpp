/*
 * Computes one movie's new tag dictionary from the edited rows. newTags() starts from an empty
 * dictionary and, row by row, finds the movie's present entry with currentEntry(), works out the
 * text with valueForRowText() and stores what is not empty. tagsMovedToNewNames() is the separate
 * step for library-wide renames, whose result currentEntry() expects when it looks under the new
 * names.
 */
#include "metadata/info/ZRInfoTagApplication.h"

#include "foundation/ZRArrayExtensions.h"
#include "library/tags/ZRTagEntry.h"
#include "metadata/info/ZRInfoTagRow.h"

using Row = ZRInfoTagRow;

ZRDictionary ZRInfoTagApplication::currentEntry(const ZRDictionary& row, const ZRDictionary& currentTags) const
{
    if (currentTags.isNil())
        return {};
    const QString original = row.stringForKey(Row::OriginalLowercaseTagNameKey);
    if (original.isEmpty())
        return currentTags.dictionaryForKey(Row::name(row).toLower());
    // With "genre" renamed to "Style", the entry is sought under "style" first and under "genre"
    // only when nothing is there.
    const ZRValue renamed = globallyRenamedTagNames.isNil() ? ZRValue() : globallyRenamedTagNames.objectForKey(original);
    if (renamed.isString()) {
        const ZRDictionary moved = currentTags.dictionaryForKey(renamed.toString().toLower());
        if (!moved.isNil())
            return moved;
    }
    return currentTags.dictionaryForKey(original);
}

QString ZRInfoTagApplication::valueForRowText(const QString& text, const QString& currentValue) const
{
    if (!arithmetic)
        return text;
    const bool adds = text.startsWith(QLatin1String("+{"));
    const bool removes = text.startsWith(QLatin1String("-{"));
    if ((!adds && !removes) || !text.endsWith(QLatin1Char('}')) || text.size() < 3)
        return text;
    // Cuts two characters in front and one behind: "+{a; b}" has 7, so mid(2, 4) gives "a; b".
    const QString inner = text.mid(2, text.size() - 3).trimmed();
    if (inner.isEmpty())
        return currentValue;
    return adds ? stringByAppendingComponentsString(currentValue, inner, separatorIndex)
                : stringByDeletingComponentsString(currentValue, inner, separatorIndex);
}

ZRDictionary ZRInfoTagApplication::newTags(const ZRDictionary& currentTags) const
{
    ZRDictionary tags = ZRDictionary::create();
    for (const ZRValue& value : rows) {
        const ZRDictionary row = value.toDictionary();
        const QString name = Row::name(row);
        const QString key = name.toLower();
        QString text = Row::value(row);
        if (arithmetic)
            text = text.trimmed();
        const ZRDictionary current = currentEntry(row, currentTags);
        // Works on a copy, so the movie's current entry stays unchanged while its other keys carry
        // over.
        ZRDictionary entry = current.isNil() ? ZRDictionary() : current.deeplyMutableCopy();
        if (!severalMovies || Row::isEnabled(row)) {
            if (entry.isNil())
                entry = ZRDictionary::create();
            const QString result = valueForRowText(text, ZRTagEntry::value(entry));
            entry.setObject(result.isNull() ? QStringLiteral("") : result, ZRTagEntry::ValueKey);
        }
        // A disabled row gets here with the movie's own value but still takes the row's name and
        // key, so renaming a row works without applying its value. An empty value is not stored,
        // which is how a tag gets removed.
        if (!entry.isNil() && !ZRTagEntry::value(entry).isEmpty()) {
            entry.setObject(name, ZRTagEntry::TagKey);
            tags.setObject(entry, key);
        }
    }
    // Runs after the rows, so the movie's own notes win over a row that happens to be named
    // "notes".
    if (!notesRowAdded && !currentTags.isNil()) {
        const ZRValue notes = currentTags.objectForKey(Row::NotesKey);
        if (!notes.isNil())
            tags.setObject(notes, Row::NotesKey);
    }
    return tags;
}

ZRDictionary ZRInfoTagApplication::tagsMovedToNewNames(const ZRDictionary& tags, const ZRDictionary& renames)
{
    if (tags.isNil() || renames.isNil())
        return {};
    ZRDictionary moved;
    for (const auto& [oldKey, newName] : renames.entries()) {
        const ZRDictionary entry = tags.dictionaryForKey(oldKey);
        if (entry.isNil())
            continue;
        if (moved.isNil())
            moved = tags.deeplyMutableCopy();
        ZRDictionary renamedEntry = entry.deeplyMutableCopy();
        renamedEntry.setObject(newName.toString(), ZRTagEntry::TagKey);
        // Removing comes before storing because a rename that changes only letter case, "genre" to
        // "Genre", has the same key on both sides; the other order would delete the entry.
        moved.removeObjectForKey(oldKey);
        moved.setObject(renamedEntry, newName.toString().toLower());
    }
    return moved;
}
