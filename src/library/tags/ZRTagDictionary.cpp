/*
 * Reads and writes tag records under lower-cased keys. Only the setter lower-cases, so the readers
 * find an entry only when the caller passes the key already in lower case.
 */
#include "library/tags/ZRTagDictionary.h"

void ZRTagDictionary::setValueForTag(ZRDictionary& tags, const QString& value, const QString& tag)
{
    tags.setObject(ZRTagEntry::entryWithTag(tag, value), tag.toLower());
}

ZRValue ZRTagDictionary::storedValueForKey(const ZRDictionary& tags, const QString& lowercaseTag)
{
    return ZRTagEntry::storedValue(tags.dictionaryForKey(lowercaseTag));
}

QString ZRTagDictionary::valueForKey(const ZRDictionary& tags, const QString& lowercaseTag)
{
    return ZRTagEntry::value(tags.dictionaryForKey(lowercaseTag));
}

bool ZRTagDictionary::givesValue(const ZRDictionary& tags, const QString& lowercaseTag, const ZRValue& value)
{
    const ZRValue given = storedValueForKey(tags, lowercaseTag);
    // Two missing values do not count as a match.
    return !given.isNil() && !value.isNil() && given.isEqual(value);
}
