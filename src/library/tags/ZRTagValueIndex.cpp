/*
 * Finds the movies whose value for a tag has a given component, in sorted order. The first request
 * for a tag walks the movies once and builds a table from component to movies; a component's list
 * is sorted when it is first asked for. Both arguments must arrive in lower case, since nothing is
 * converted here.
 */
#include "library/tags/ZRTagValueIndex.h"

#include "library/items/ZRLibraryItem.h"
#include "library/search/ZRSortFunctions.h"

ZRTagValueIndex::ZRTagValueIndex(const ZRArray& movies)
    : m_movies(movies)
{
}

QStringList ZRTagValueIndex::valueComponents(const QString& value)
{
    // For example, "drama; ;action" gives "drama" and "action".
    QStringList components;
    for (const QString& part : value.split(QLatin1Char(';'))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            components.append(trimmed);
    }
    return components;
}

ZRTagValueIndex::Table& ZRTagValueIndex::tableForTag(const QString& lowercaseTag)
{
    auto found = m_tables.find(lowercaseTag);
    if (found != m_tables.end())
        return *found;
    Table& table = m_tables[lowercaseTag];
    for (const ZRValue& movie : m_movies) {
        auto item = ZRLibraryItemFromValue(movie);
        if (!item)
            continue;
        const QString value = item->cachedLowercaseValueForLowercaseTag(lowercaseTag);
        if (value.isEmpty())
            continue;
        for (const QString& component : valueComponents(value)) {
            ZRArray& list = table.moviesByComponent[component];
            // A component met for the first time has a nil array, which is created before the
            // movie is added.
            if (list.isNil())
                list = ZRArray::create();
            list.addObject(movie);
        }
    }
    return table;
}

ZRArray ZRTagValueIndex::sortedMoviesWithComponent(const QString& lowercaseTag, const QString& lowercaseComponent)
{
    Table& table = tableForTag(lowercaseTag);
    auto found = table.moviesByComponent.find(lowercaseComponent);
    if (found == table.moviesByComponent.end())
        return ZRArray::create();
    // A component without an entry in sorted reads as false, so its list is sorted now.
    if (!table.sorted.value(lowercaseComponent)) {
        ZRSortContext context;
        ZRSortLibraryItemArray(*found, &ZRCompareLibraryItems, context.pointer());
        table.sorted.insert(lowercaseComponent, true);
    }
    return *found;
}
