/*
 * Builds the plain data behind a group's sort and rearrange menus, without touching a menu object.
 * Both start from one unsorted list, the column labels plus the tag names that no label covers,
 * and both are put in title order at the end. The sort menu also takes in the group's effective
 * criterion, its stable ancestor and the user defaults, and marks the entry in force.
 */
#include "app/menus/browsers/ZRSortMenuModel.h"

#include "browser/ZRGroupTableView.h"
#include "foundation/ZRSortStrings.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QSet>

#include <algorithm>

QString ZRSortMenuModel::ancestorSuffix() const
{
    // Both values go in with one arg call, so an ancestor name that itself contains "%1" or "%2"
    // is not expanded again.
    return QStringLiteral(" %1 %2").arg(QChar(0x2190), ZRLocalizedString("\"%@\"").replace(QStringLiteral("%@"), ancestorName));
}

QList<ZRSortMenuModel::Criterion> ZRSortMenuModel::columnAndTagCriteria(const QStringList& tagNames)
{
    QList<Criterion> criteria;
    QSet<QString> lowercaseLabels;
    const auto& labels = ZRMovieRepresentationPrototype::valueLabelsByListID();
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        criteria.append({ it.key(), it.value(), QString(), false });
        lowercaseLabels.insert(it.value().toLower());
    }
    for (const QString& tag : tagNames) {
        const QString lowercase = tag.toLower();
        // Compared in lower case, so a tag "genre" is dropped when a column is labelled "Genre".
        // "index" is dropped because sortMenuForGroup adds an entry of that title itself.
        if (lowercase == QLatin1String("index") || lowercaseLabels.contains(lowercase))
            continue;
        criteria.append({ ZRGroupTableView::accessoryTableColumnIDForTitle(tag), tag, QString(), false });
    }
    return criteria;
}

void ZRSortMenuModel::sortByTitle(QList<Criterion>& criteria)
{
    // Stable, so entries that compare as equal keep the order in which they were added.
    std::stable_sort(criteria.begin(), criteria.end(),
        [](const Criterion& a, const Criterion& b) { return ZRSortStrings(a.title, b.title) < 0; });
}

QList<ZRSortMenuModel::Criterion> ZRSortMenuModel::rearrangeCriteria(const QStringList& tagNames)
{
    QList<Criterion> criteria = columnAndTagCriteria(tagNames);
    sortByTitle(criteria);
    return criteria;
}

ZRSortMenuModel ZRSortMenuModel::sortMenuForGroup(
    const ZRValue& group, const QStringList& tagNames, bool descending, bool addRearrangeSubmenu)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    ZRSortMenuModel model;
    model.descending = descending;
    ZRListID current;
    if (ZRLibraryContainer::isContainerValue(group)) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(group);
        bool criterionInherited = false;
        current = container.sortCriterionAccordingToNonVolatileAncestor(&criterionInherited, true);
        const ZRDictionary ancestor = container.nonVolatileAncestorOrSelf();
        // A group that is its own stable ancestor has nothing to inherit from, so the ancestor
        // fields keep their defaults.
        if (!ancestor.isNil() && !ancestor.isIdenticalTo(container.record())) {
            ZRLibraryContainer stable(ancestor);
            model.hasStableAncestor = true;
            model.ancestorCriterion = stable.sortCriterionAccordingToNonVolatileAncestor(nullptr, false);
            model.ancestorName = stable.displayName();
            bool directionInherited = false;
            container.sortsDescendingAccordingToNonVolatileAncestor(&directionInherited);
            model.inheritsCriterionAndDirection = criterionInherited && directionInherited;
        }
        if (!container.searchState().duplicateSortCriterion().isEmpty()) {
            model.offersDuplicateSorting = true;
            model.duplicateSortingIsOn
                = defaults.boolForKey(QStringLiteral("Group Search Sorts By Duplicate Query Component"));
        }
    } else {
        current = defaults.stringForKey(QStringLiteral("Group Sorting Criterion"));
    }
    // With no criterion from the group or the defaults, manual order is in force.
    if (current.isEmpty())
        current = ZRGroupListIndex;

    QList<Criterion> criteria = columnAndTagCriteria(tagNames);
    Criterion index { ZRGroupListIndex, QStringLiteral("Index") };
    if (!addRearrangeSubmenu || current == ZRGroupListIndex)
        index.suffix = ZRLocalizedString(" (Rearrange Manually)");
    criteria.append(index);
    // Marked after "Index" has been appended, so that manual order can be the current one too.
    for (Criterion& criterion : criteria)
        criterion.isCurrent = criterion.listID == current;
    sortByTitle(criteria);
    model.criteria = criteria;
    return model;
}
