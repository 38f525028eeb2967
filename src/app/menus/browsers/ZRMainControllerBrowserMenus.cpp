// The menus filled from the library when they open: the tag browser ("Similar
// Movies"), the context browser ("Other Contexts"), and the sort and rearrange
// menus of the shown group (in context menus and in the menu bar).

#include "app/ZRMainController.h"
#include "app/menus/browsers/ZRBrowserMenuItems.h"
#include "app/menus/browsers/ZRContextBrowser.h"
#include "app/menus/browsers/ZRSortMenuModel.h"
#include "app/menus/browsers/ZRTagBrowser.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QMenu>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

constexpr qreal kSuffixSize = 14;

// An item that plays the movie it carries.
QAction* addMovieItem(QMenu* menu, ZRMainController& controller, const ZRValue& movie, const QString& title)
{
    auto item = ZRLibraryItemFromValue(movie);
    QAction* action = menu->addAction(title);
    action->setIcon(ZRBrowserMenuItems::iconForImage(item ? item->icon() : QImage()));
    setRepresentedObject(action, movie);
    QObject::connect(action, &QAction::triggered, &controller,
        [&controller, action] { controller.chooseMovieRepresentationFromMenuItem(action); });
    return action;
}

QAction* addHeading(QMenu* menu, const QString& title, const QImage& icon = {})
{
    QAction* heading = addNonActionItemWithTitle(menu, title);
    if (!icon.isNull())
        heading->setIcon(ZRBrowserMenuItems::iconForImage(icon));
    return heading;
}

void setChecked(QAction* item, int state)
{
    item->setCheckable(state != 0);
    item->setChecked(state != 0);
    item->setProperty("state", state);
}

// A submenu item titled like its submenu; the item opens it, nothing more.
QMenu* addSubmenu(QMenu* menu, const QString& title, const QString& menuName = {})
{
    auto* submenu = new QMenu(title, menu);
    if (!menuName.isEmpty())
        submenu->setObjectName(menuName);
    menu->addMenu(submenu);
    return submenu;
}
} // namespace

// --- The tag browser ---

void ZRMainControllerApplication::addTagMatchesMenuItemsForMovieRepresentation(
    const ZRValue& movie, QMenu* submenu, QAction* menuItem)
{
    if (!submenu)
        return;
    const QList<ZRDictionary> entries = ZRTagBrowser::sortedTagEntries(movie);
    if (menuItem && entries.size() == 1) {
        ZRDictionary description = ZRTagBrowser::descriptionForTag(movie, entries.constFirst());
        description.setObject(entries.constFirst().stringForKey(ZRTagEntry::TagKey), ZRTagBrowser::HeaderKey);
        setRepresentedObject(menuItem, description);
        ZRBrowserMenuItems::setMenuDescription(submenu, description);
        return;
    }
    for (const ZRDictionary& entry : entries) {
        const QString name = entry.stringForKey(ZRTagEntry::TagKey);
        const ZRDictionary description = ZRTagBrowser::descriptionForTag(movie, entry);
        QMenu* tagMenu = addSubmenu(submenu, name);
        setRepresentedObject(tagMenu->menuAction(), description);
        ZRBrowserMenuItems::setMenuDescription(tagMenu, description);
    }
}

void ZRMainControllerApplication::populateTagMatchMenu(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    const ZRTagBrowser::Matches matches = ZRTagBrowser::matchesForDescription(description, controller.tagValueIndex());
    if (matches.isEmpty()) {
        addHeading(menu, matches.noMatchesTitle());
        return;
    }
    if (matches.componentCount == 1) {
        const QString heading = matches.singleValueHeading();
        if (!heading.isEmpty())
            addHeading(menu, heading);
        for (const ZRValue& movie : matches.components.constFirst().movies)
            addMovieItem(menu, controller, movie, ZRLibraryItemFromValue(movie)->displayName());
        return;
    }
    if (!matches.header.isEmpty())
        addHeading(menu, matches.header);
    for (const ZRTagBrowser::ComponentMatches& component : matches.components) {
        QMenu* valueMenu = addSubmenu(menu, component.component);
        for (const ZRValue& movie : component.movies)
            addMovieItem(valueMenu, controller, movie, ZRLibraryItemFromValue(movie)->displayName());
    }
}

// --- The context browser ---

void ZRMainControllerApplication::populateContextMatchMenu(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    const ZRValue movie = description.objectForKey(ZRContextBrowser::DelegateKey);
    auto item = ZRLibraryItemFromValue(movie);
    if (item && item->isMovieRepresentation()) {
        // The storages are looked up, never made: a menu does not change the library.
        const bool showPositions = !defaults().boolForKey(QStringLiteral("Suppress Context Match Indexes"));
        const QList<ZRContextBrowser::Entry> entries = ZRContextBrowser::entriesForMovie(movie, controller.library(),
            controller.topLevelStorageWithName(QStringLiteral("Library"), ZRDictionary(), false),
            controller.topLevelStorageWithName(QStringLiteral("Smart Groups"), ZRDictionary(), false), showPositions);
        for (const ZRContextBrowser::Entry& entry : entries) {
            if (entry.kind == ZRContextBrowser::Entry::Separator) {
                addSeparator(menu);
                continue;
            }
            if (entry.kind == ZRContextBrowser::Entry::Heading) {
                QAction* heading = addHeading(menu, entry.title, ZRLibraryItemFromValue(entry.item)->icon());
                setRepresentedObject(heading, entry.item);
                ZRBrowserMenuItems::setIndentation(heading, entry.indentation);
                continue;
            }
            QAction* place = menu->addAction(entry.title);
            place->setIcon(ZRBrowserMenuItems::iconForImage(ZRLibraryItemFromValue(entry.container)->icon()));
            setRepresentedObject(place, entry.item);
            if (entry.position > 0)
                setTitleSuffix(place, QStringLiteral(" (%1/%2)").arg(entry.position).arg(entry.count), kSuffixSize);
            ZRBrowserMenuItems::setIndentation(place, entry.indentation);
            QObject::connect(place, &QAction::triggered, &controller,
                [&controller, place] { controller.showGroupItemFromMenuItem(place); });
            auto match = ZRLibraryItemFromValue(entry.item);
            QAction* play = addMovieItem(
                menu, controller, entry.item, entry.title + spacedRightTriangleArrowString() + match->displayName());
            ZRBrowserMenuItems::setIndentation(play, entry.indentation);
            ZRBrowserMenuItems::makeAlternate(play, Qt::AltModifier);
        }
        if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1 && !item->proxyOriginal().isNil()) {
            addSeparatorIfNecessary(menu);
            QAction* original = menu->addAction(ZRLocalizedString("Show Original in Library"));
            setRepresentedObject(original, item->proxyOriginal());
            QObject::connect(original, &QAction::triggered, &controller,
                [&controller, original] { controller.showLibraryItemFromMenuItem(original); });
        }
    }
    if (menu->actions().isEmpty())
        addHeading(menu, ZRLocalizedString("No Matches"));
}

// --- Sort and rearrange menus ---

QStringList ZRMainControllerApplication::libraryTagNames()
{
    QStringList names;
    for (const auto& entry : controllerOf(this).allTagTypes().entries())
        names.append(entry.second.toDictionary().stringForKey(ZRTagTypeEntry::NameKey));
    return names;
}

void ZRMainControllerApplication::populateSortMenu(QMenu* menu, bool addRearrangeSubmenu)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    const ZRSortMenuModel model = ZRSortMenuModel::sortMenuForGroup(
        m_groupItemsParent, libraryTagNames(), m_groupListSortsDescending, addRearrangeSubmenu);
    if (model.offersDuplicateSorting) {
        QAction* toggle = menu->addAction(ZRLocalizedString("Use Duplicate Search Criterion When Applicable"));
        setChecked(toggle, model.duplicateSortingIsOn ? 1 : 0);
        QObject::connect(toggle, &QAction::triggered, &controller,
            [&controller, toggle] { controller.toggleAutomaticDuplicateSorting(toggle); });
        addSeparator(menu);
    }
    auto addSortItem = [&](const QString& title, const QString& suffix, const ZRValue& listID, int tag) {
        QAction* item = menu->addAction(title);
        if (!suffix.isEmpty())
            setTitleSuffix(item, suffix, kSuffixSize);
        setRepresentedObject(item, listID);
        item->setProperty("tag", tag);
        QObject::connect(item, &QAction::triggered, &controller,
            [&controller, item] { controller.setSortCriterionForSelectedContainerFromMenuItem(item); });
        return item;
    };
    for (const ZRSortMenuModel::Criterion& criterion : model.criteria) {
        QAction* item = addSortItem(criterion.title, criterion.suffix, criterion.listID, 0);
        if (criterion.isCurrent)
            setChecked(item, model.currentIsMixed() ? -1 : 1);
        if (model.hasStableAncestor && criterion.listID == model.ancestorCriterion) {
            QAction* inherit = addSortItem(criterion.title, model.ancestorSuffix(), ZRValue(), -1);
            setChecked(inherit, model.inheritsCriterionAndDirection ? 1 : 0);
            ZRBrowserMenuItems::makeAlternate(inherit, Qt::AltModifier);
        }
    }
    addSeparator(menu);
    setChecked(addSortItem(ZRLocalizedString("Ascending"), QString(), ZRValue(), 0), model.descending ? 0 : 1);
    setChecked(addSortItem(ZRLocalizedString("Descending"), QString(), ZRValue(), 1), model.descending ? 1 : 0);
    if (addRearrangeSubmenu) {
        addSeparator(menu);
        populateRearrangeMenu(addSubmenu(menu, ZRLocalizedString("Rearrange by"), QStringLiteral("ContextRearrangeBy")));
    }
}

void ZRMainControllerApplication::populateRearrangeMenu(QMenu* menu)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    auto addItem = [&](const QString& title, const QString& listID) {
        QAction* item = menu->addAction(title);
        setRepresentedObject(item, listID);
        QObject::connect(item, &QAction::triggered, &controller,
            [&controller, item] { controller.rearrangeSelectedContainer(item); });
    };
    for (const ZRSortMenuModel::Criterion& criterion : ZRSortMenuModel::rearrangeCriteria(libraryTagNames()))
        addItem(criterion.title, criterion.listID);
    addSeparator(menu);
    addItem(QStringLiteral("Invert"), ZRGroupListInvert);
    addItem(QStringLiteral("Shuffle"), ZRGroupListShuffle);
}

void ZRMainControllerApplication::addSortAndRearrangeSubmenusToMenu(QMenu* menu)
{
    if (!menu || !ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        return;
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    const bool isStorage = !group.topLevelRole().isNull();
    const bool canRearrange = group.canRearrangeChildrenInTheory(true);
    if (!canRearrange && isStorage)
        return;
    const bool wasEmpty = menu->actions().isEmpty();
    const QString name = group.displayName();
    auto titled = [&name](const char* withName, const char* withoutName) {
        return name.isEmpty() ? ZRLocalizedString(withoutName)
                              : ZRLocalizedString(withName).replace(QStringLiteral("%@"), name);
    };
    if (!isStorage) {
        const QString title = titled("Sort \"%@\" by", "Sort by");
        if (wasEmpty && !canRearrange) {
            addHeading(menu, title);
            populateSortMenu(menu, false);
        } else {
            populateSortMenu(addSubmenu(menu, title, QStringLiteral("ContextSortBy")), wasEmpty && canRearrange);
        }
    }
    if (canRearrange && (isStorage || !wasEmpty)) {
        const QString title = titled("Rearrange \"%@\" by", "Rearrange by");
        if (menu->actions().isEmpty()) {
            addHeading(menu, title);
            populateRearrangeMenu(menu);
        } else {
            populateRearrangeMenu(addSubmenu(menu, title, QStringLiteral("ContextRearrangeBy")));
        }
    }
}
