#pragma once

#include "library/items/ZRListID.h"
#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sort and rearrange menus of the shown group: the criteria it can be sorted
// (or once reordered) by, which one is in force, whether it comes from the group's
// stable ancestor, and the direction.
class ZRSortMenuModel {
public:
    struct Criterion {
        ZRListID listID;
        QString title;
        QString suffix; // empty for none
        bool isCurrent = false;
    };

    // The criteria, sorted by title.
    QList<Criterion> criteria;
    // The group's search pairs duplicates, so the duplicate criterion may take over
    // ("Use Duplicate Search Criterion When Applicable"), and whether it does.
    bool offersDuplicateSorting = false;
    bool duplicateSortingIsOn = false;
    // The group is a volatile one (a generated subgroup, a category) sorted
    // according to its stable ancestor: the ancestor's criterion and name, and
    // whether both criterion and direction are the ancestor's now.
    bool hasStableAncestor = false;
    ZRListID ancestorCriterion;
    QString ancestorName;
    bool inheritsCriterionAndDirection = false;
    bool descending = false;

    // The current criterion shows the mixed state while the duplicate criterion
    // overrides it.
    bool currentIsMixed() const { return duplicateSortingIsOn; }
    // The suffix of the ancestor's alternate item: " ← \"Name\"".
    QString ancestorSuffix() const;

    // The sort menu of the group (nil: no group is shown; the default criterion is
    // then the one in force). The tag names are the library's; with a rearrange
    // submenu asked for, "Index" loses its " (Rearrange Manually)" hint unless
    // manual order is in force.
    static ZRSortMenuModel sortMenuForGroup(
        const ZRValue& group, const QStringList& tagNames, bool descending, bool addRearrangeSubmenu);
    // The criteria of the rearrange menu (without "Invert" and "Shuffle"), sorted.
    static QList<Criterion> rearrangeCriteria(const QStringList& tagNames);

private:
    // One item per list column and per tag name that is no column's label and not
    // "index", unsorted.
    static QList<Criterion> columnAndTagCriteria(const QStringList& tagNames);
    static void sortByTitle(QList<Criterion>& criteria);
};
