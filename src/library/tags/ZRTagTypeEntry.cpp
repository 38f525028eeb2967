/*
 * Creates and updates census records. Values that differ only in case share one key.
 */
#include "library/tags/ZRTagTypeEntry.h"

ZRDictionary ZRTagTypeEntry::entryWithName(const QString& name)
{
    ZRDictionary entry = ZRDictionary::create();
    entry.setObject(name, NameKey);
    entry.setObject(ZRDictionary::create(), ValuesKey);
    entry.setInteger(0, CounterKey);
    return entry;
}

void ZRTagTypeEntry::addValue(ZRDictionary& entry, const QString& value)
{
    entry.setInteger(entry.integerForKey(CounterKey) + 1, CounterKey);
    if (value.isNull())
        return;
    // Nothing is set back afterwards, so this relies on the handle sharing its contents with the
    // entry.
    ZRDictionary values = entry.dictionaryForKey(ValuesKey);
    values.setObject(value, value.toLower());
}
