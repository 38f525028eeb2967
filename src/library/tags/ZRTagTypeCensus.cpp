/*
 * Counts how many movies carry each tag and which spelling of each value was met last, then writes
 * the result out as records. A running number stamps each value met, and a larger number means a
 * later meeting. Large inputs are counted into separate censuses on several threads and joined in
 * share order, so enterInto belongs after all tags are added.
 */
#include "library/tags/ZRTagTypeCensus.h"

#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"

#include "foundation/ZRConcurrentWork.h"

#include <algorithm>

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

void ZRTagTypeCensus::addTagsOfMovies(const std::vector<ZRDictionary>& tagsOfMovies, int threads)
{
    constexpr size_t kShare = 5000;
    const size_t count = tagsOfMovies.size();
    // One share per full 5000 movies, but at least one and at most the thread count: 12000 movies
    // on 8 threads give 2 shares, split at movie 6000.
    const size_t shares = std::clamp<size_t>(count / kShare, 1, size_t(std::max(threads, 1)));
    if (shares == 1) {
        for (const ZRDictionary& tags : tagsOfMovies)
            addTags(tags);
        return;
    }
    // Each share numbers the values it meets after all numbers of the shares
    // before it, so the last spelling met is the one of the largest number.
    std::vector<ZRTagTypeCensus> counted(shares);
    for (size_t share = 0; share < shares; ++share)
        counted[share].m_valuesMet = m_valuesMet + (qint64(share) << 40);
    // Each worker writes only to its own census, so the counting needs no lock.
    ZRRunConcurrentWork(int(shares), [&](int share) {
        for (size_t i = count * size_t(share) / shares; i < count * size_t(share + 1) / shares; ++i)
            counted[size_t(share)].addTags(tagsOfMovies[i]);
    });
    for (const ZRTagTypeCensus& share : counted)
        join(share);
}

void ZRTagTypeCensus::join(const ZRTagTypeCensus& later)
{
    for (auto type = later.m_types.cbegin(); type != later.m_types.cend(); ++type) {
        auto found = m_types.find(type.key());
        if (found == m_types.end()) {
            m_types.insert(type.key(), type.value());
            continue;
        }
        // The name already held stays, as it comes from an earlier movie. Spellings are
        // overwritten, because the later share's numbers are larger.
        found->counter += type->counter;
        for (auto spelling = type->lastMetSpellings.cbegin(); spelling != type->lastMetSpellings.cend(); ++spelling)
            found->lastMetSpellings.insert(spelling.key(), spelling.value());
    }
    m_valuesMet = std::max(m_valuesMet, later.m_valuesMet);
}

void ZRTagTypeCensus::enterInto(ZRDictionary& allTagTypes) const
{
    for (auto type = m_types.cbegin(); type != m_types.cend(); ++type) {
        ZRDictionary entry = ZRTagTypeEntry::entryWithName(type->name);
        entry.setInteger(type->counter, ZRTagTypeEntry::CounterKey);
        QHash<QString, std::pair<QString, qint64>> latestByLowercase;
        for (auto spelling = type->lastMetSpellings.cbegin(); spelling != type->lastMetSpellings.cend(); ++spelling) {
            // Spellings that differ only in case compete here: "Drama" last met as number 3 and
            // "drama" as number 7 leave "drama". A slot just created has a null spelling and takes
            // the first one offered.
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
