/*
 * Finds, for a tag of a movie, the other movies that share a part of its value. An entry from the
 * sorted tag list is wrapped with its movie into a description, which is later resolved against
 * the tag value index, one lookup per component. The result carries the header and the value along
 * with the matches, so the menu lines can be worded from it alone.
 */
#include "app/menus/browsers/ZRTagBrowser.h"

#include "foundation/ZRStringExtensions.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortFunctions.h"
#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagValueIndex.h"
#include "platform/ZRLocalizedString.h"

#include <algorithm>

bool ZRTagBrowser::Matches::isBoolean() const { return componentCount == 1 && value == checkMarkString(); }

QString ZRTagBrowser::Matches::noMatchesTitle() const
{
    const QString noMatches = ZRLocalizedString("No Matches");
    QString subject = header;
    if (subject.isEmpty() && value != checkMarkString())
        subject = value;
    return subject.isEmpty() ? noMatches : subject + spacedDashString() + noMatches;
}

QString ZRTagBrowser::Matches::singleValueHeading() const
{
    if (isBoolean())
        return header;
    return header.isEmpty() ? value : header + spacedDashString() + value;
}

QList<ZRDictionary> ZRTagBrowser::sortedTagEntries(const ZRValue& movie)
{
    QList<ZRDictionary> entries;
    const auto prototype = movie.objectAs<ZRMovieRepresentationPrototype>();
    if (!prototype)
        return entries;
    QList<ZRValue> values;
    for (const auto& entry : prototype->tagsInstanceOnly(true).entries())
        values.append(entry.second);
    std::stable_sort(
        values.begin(), values.end(), [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
    for (const ZRValue& value : values) {
        // A value that is no dictionary cannot serve as a tag entry and is left out.
        if (value.isDictionary())
            entries.append(value.toDictionary());
    }
    return entries;
}

ZRDictionary ZRTagBrowser::descriptionForTag(const ZRValue& movie, const ZRDictionary& tagEntry)
{
    ZRDictionary description = ZRDictionary::create();
    description.setObject(tagEntry, TagKey);
    description.setObject(movie, DelegateKey);
    return description;
}

ZRTagBrowser::Matches ZRTagBrowser::matchesForDescription(const ZRDictionary& description, ZRTagValueIndex& index)
{
    Matches matches;
    matches.header = description.stringForKey(HeaderKey);
    const ZRDictionary entry = description.dictionaryForKey(TagKey);
    matches.value = ZRTagEntry::value(entry).trimmed();
    const QString lowercaseTag = entry.stringForKey(ZRTagEntry::TagKey).toLower();
    auto movie = ZRLibraryItemFromValue(description.objectForKey(DelegateKey));
    // The identity is taken from the unproxied movie, so that a movie reached through a proxy is
    // still recognised in the index's lists and left out.
    const void* self = movie ? ZRLibraryItemIdentity(movie->unproxiedSelf()) : nullptr;
    const QStringList components = ZRTagValueIndex::valueComponents(matches.value);
    // Counts the components with and without matches: a value of two components of which one has
    // matches still gives 2.
    matches.componentCount = int(components.count());
    // There is nothing to look up without a tag name, but header, value and count are set by now,
    // so noMatchesTitle still works.
    if (lowercaseTag.isEmpty())
        return matches;
    for (const QString& component : components) {
        // Looked up in lower case, while the component is kept as written for display.
        const ZRArray sharing = index.sortedMoviesWithComponent(lowercaseTag, component.toLower());
        ZRArray others = ZRArray::create();
        for (const ZRValue& other : sharing) {
            if (ZRLibraryItemIdentity(other) != self)
                others.addObject(other);
        }
        if (!others.isEmpty())
            matches.components.append({ component, others });
    }
    return matches;
}
