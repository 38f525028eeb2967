/*
 * Decides what the library menu lists and turns a group's sorted children into menu lines. The two
 * filters look at one value each and refuse anything that is not a container.
 * submenuLayoutForContainer takes one snapshot of the children and childAtLine maps a line back
 * into it, so children, separator and line count agree as long as one layout is used throughout.
 */
#include "app/menus/browsers/ZRLibraryMenuModel.h"

#include "library/items/ZRLibraryContainer.h"

bool ZRLibraryMenuModel::listsStorage(const ZRValue& storage)
{
    if (!ZRLibraryContainer::isContainerValue(storage))
        return false;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(storage);
    const QString role = container.topLevelRole();
    if (role == QLatin1String("Online") || role == QLatin1String("Downloads") || role == QLatin1String("Conversions"))
        return false;
    return !container.sortedChildren().isEmpty();
}

bool ZRLibraryMenuModel::listsContainer(const ZRValue& container)
{
    if (!ZRLibraryContainer::isContainerValue(container))
        return false;
    const QString onlineRole = ZRLibraryContainer::fromValue(container).onlineRole();
    return onlineRole != QLatin1String("Online") && onlineRole != QLatin1String("YouTube");
}

ZRValue ZRLibraryMenuModel::SubmenuLayout::childAtLine(qsizetype line) const
{
    if (isSeparatorLine(line))
        return {};
    const qsizetype index = separatorIndex > 0 && line > separatorIndex ? line - 1 : line;
    return children.objectAtIndex(index);
}

ZRLibraryMenuModel::SubmenuLayout ZRLibraryMenuModel::submenuLayoutForContainer(const ZRValue& container)
{
    SubmenuLayout layout;
    layout.children = ZRLibraryContainer::isContainerValue(container)
        ? ZRLibraryContainer::fromValue(container).sortedChildren()
        : ZRArray();
    if (layout.children.isNil())
        layout.children = ZRArray::create();
    const qsizetype count = layout.children.count();
    if (count == 0) {
        layout.lineCount = 1;
        return layout;
    }
    layout.lineCount = count;
    // When a movie comes first no group leads, so separatorIndex stays 0; the search below starts
    // at 1, which keeps 0 free to mean "no separator".
    if (count == 1 || ZRLibraryContainer::isMovieValue(layout.children.firstObject()))
        return layout;
    for (qsizetype index = 1; index < count; ++index) {
        if (ZRLibraryContainer::isMovieValue(layout.children.objectAtIndex(index))) {
            layout.separatorIndex = index;
            layout.lineCount = count + 1;
            break;
        }
    }
    return layout;
}

QSet<const void*> ZRLibraryMenuModel::identities(const ZRArray& items)
{
    QSet<const void*> set;
    for (const ZRValue& item : items)
        set.insert(ZRLibraryItemIdentity(item));
    return set;
}
