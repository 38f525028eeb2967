/*
 * Merges the tags of one product-search match into either the info panel's rows or a movie's tag
 * dictionary. Both ways find an existing tag by name regardless of case, join the match's values
 * into one string, and take the separator and the overwrite choice as arguments, so the caller
 * reads the two user defaults first. The row form changes the array it is given, while the
 * dictionary form answers a changed copy.
 */
#include "metadata/autotag/ZRAutoTagApplication.h"

#include "foundation/ZRStringExtensions.h"
#include "library/tags/ZRTagEntry.h"
#include "metadata/autotag/ZRAutoTagMatch.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRInfoTagRows.h"
#include "platform/values/ZRUserDefaults.h"

using Row = ZRInfoTagRow;

namespace {

// The name must already be in lower case; only the entry's side is lowered here.
bool hasName(const ZRDictionary& entry, const QString& lowercaseName)
{
    return entry.stringForKey(ZRTagEntry::TagKey).toLower() == lowercaseName;
}

// The key of the entry named so, ignoring case; null when none. Entries are kept
// under their lower-case names, but one stored otherwise is still found.
QString keyOfTagWithName(const QString& name, const ZRDictionary& entries)
{
    const QString lowercaseName = name.toLower();
    // The entry's own "Tag" is checked too, since the key alone does not prove the name; the walk
    // over every key is the slower second try.
    if (hasName(entries.dictionaryForKey(lowercaseName), lowercaseName))
        return lowercaseName;
    for (const QString& key : entries.allKeys()) {
        if (hasName(entries.dictionaryForKey(key), lowercaseName))
            return key;
    }
    return {};
}

} // namespace

bool ZRAutoTagApplication::overwritesValues()
{
    return ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Auto-Tag Clash Behavior")) >= 1;
}

QString ZRAutoTagApplication::separator()
{
    return seperatorStringWithIndex(
        ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Auto-Tag Separator")), true);
}

QString ZRAutoTagApplication::joinedValues(const ZRArray& values, const QString& separator)
{
    return values.stringList().join(separator);
}

ZRDictionary ZRAutoTagApplication::tagWithName(const QString& name, const ZRArray& entries)
{
    const QString lowercaseName = name.toLower();
    for (const ZRValue& value : entries) {
        const ZRDictionary entry = value.toDictionary();
        if (hasName(entry, lowercaseName))
            return entry;
    }
    return {};
}

ZRDictionary ZRAutoTagApplication::tagWithName(const QString& name, const ZRDictionary& entries)
{
    const QString key = keyOfTagWithName(name, entries);
    return key.isNull() ? ZRDictionary() : entries.dictionaryForKey(key);
}

void ZRAutoTagApplication::applyToRows(
    ZRArray& rows, const ZRDictionary& match, const QString& separator, bool overwrite)
{
    // The array is passed by reference, so a caller with nil rows gets the new one.
    if (rows.isNil())
        rows = ZRArray::create();
    const ZRDictionary tags = match.dictionaryForKey(ZRAutoTagMatch::TagsKey);
    for (const QString& name : tags.allKeys()) {
        ZRDictionary row = tagWithName(name, rows);
        // A row with an empty value is filled even without overwrite.
        if (!row.isNil() && !Row::value(row).isEmpty() && !overwrite)
            continue;
        if (row.isNil()) {
            row = Row::emptyAgreedRow(name);
            // The row is filled after it is added, so it must remain the very record the array
            // holds; a copy() here would lose the writes below.
            rows.addObject(row);
        }
        row.setInteger(1, Row::EnabledKey);
        row.setObject(joinedValues(tags.arrayForKey(name), separator), Row::ValueKey);
    }
    // New rows were appended at the end, so the order is restored once after the loop.
    ZRInfoTagRows::sort(rows);
}

ZRDictionary ZRAutoTagApplication::tagsWithMatch(
    const ZRDictionary& tags, const ZRDictionary& match, const QString& separator, bool overwrite)
{
    ZRDictionary result = tags.isNil() ? ZRDictionary::create() : tags.copy();
    const ZRDictionary matchTags = match.dictionaryForKey(ZRAutoTagMatch::TagsKey);
    for (const QString& name : matchTags.allKeys()) {
        const QString value = joinedValues(matchTags.arrayForKey(name), separator);
        const QString key = keyOfTagWithName(name, result);
        if (key.isNull()) {
            // A new tag "Genre" goes under the key "genre", where keyOfTagWithName looks first.
            result.setObject(ZRTagEntry::entryWithTag(name, value), name.toLower());
        } else if (overwrite) {
            // A new entry in place of the old one, which the movie's caches may share.
            ZRDictionary replaced = result.dictionaryForKey(key).copy();
            replaced.setObject(value, ZRTagEntry::ValueKey);
            // Stored under the key that was found, so an entry kept under a mixed-case key is
            // replaced and not doubled.
            result.setObject(replaced, key);
        }
    }
    return result;
}

QUrl ZRAutoTagApplication::coverURL(const ZRDictionary& match)
{
    const QUrl url(match.stringForKey(ZRAutoTagMatch::CoverURLKey));
    const QString scheme = url.scheme().toLower();
    // The host test also turns away a missing address, which gives an empty URL.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}
