#include "library/tags/ZRTagTypeCensus.h"

#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"

void ZRTagTypeCensus::addTags(const ZRDictionary& tags)
{
    for (const auto& [key, value] : tags.entries()) {
        const ZRDictionary tagEntry = value.toDictionary();
        auto found = m_types.find(key);
        if (found == m_types.end())
            found = m_types.insert(key, TagType { tagEntry.stringForKey(ZRTagEntry::TagKey), 0, {} });
        ++found->counter;
        const QString spelling = ZRTagEntry::value(tagEntry);
        if (!spelling.isNull())
            found->lastMetSpellings.insert(spelling, m_valuesMet++);
    }
}

void ZRTagTypeCensus::enterInto(ZRDictionary& allTagTypes) const
{
    for (auto type = m_types.cbegin(); type != m_types.cend(); ++type) {
        ZRDictionary entry = ZRTagTypeEntry::entryWithName(type->name);
        entry.setInteger(type->counter, ZRTagTypeEntry::CounterKey);
        QHash<QString, std::pair<QString, qint64>> latestByLowercase;
        for (auto spelling = type->lastMetSpellings.cbegin(); spelling != type->lastMetSpellings.cend(); ++spelling) {
            auto& latest = latestByLowercase[spelling.key().toLower()];
            if (latest.first.isNull() || latest.second < spelling.value())
                latest = { spelling.key(), spelling.value() };
        }
        ZRDictionary values = entry.dictionaryForKey(ZRTagTypeEntry::ValuesKey);
        for (auto latest = latestByLowercase.cbegin(); latest != latestByLowercase.cend(); ++latest)
            values.setObject(latest->first, latest.key());
        allTagTypes.setObject(entry, type.key());
    }
}
