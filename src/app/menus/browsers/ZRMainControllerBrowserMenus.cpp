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
// The downcast is unchecked: it holds only because the facet is a base of the one ZRMainController
// object, so a facet must not be created on its own.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

constexpr qreal kSuffixSize = 14;

QIcon iconOf(const ZRValue& libraryItem)
{
    // A value that is no library item gives a null image instead of a failure, so callers need not
    // check first.
    auto item = ZRLibraryItemFromValue(libraryItem);
    return ZRBrowserMenuItems::iconForImage(item ? item->icon() : QImage());
}

// An item that plays the movie it carries.
QAction* addMovieItem(QMenu* menu, ZRMainController& controller, const ZRValue& movie, const QString& title)
{
    QAction* item = addActionItem(menu, title, &controller, QStringLiteral("chooseMovieRepresentationFromMenuItem"),
        &ZRMainController::chooseMovieRepresentationFromMenuItem);
    setIconOfItem(item, iconOf(movie));
    setRepresentedObject(item, movie);
    return item;
}

QAction* addHeading(QMenu* menu, const QString& title, const ZRValue& libraryItem = {})
{
    QAction* heading = addNonActionItemWithTitle(menu, title);
    // Headings without a library item skip the icon call altogether, so a plain text line stays
    // without one.
    if (!libraryItem.isNil())
        setIconOfItem(heading, iconOf(libraryItem));
    return heading;
}

// A submenu of its own title (and internal name), owned by the menu.
QMenu* addSubmenu(QMenu* menu, const QString& title, const QString& name = {})
{
    QMenu* submenu = newSubmenu(menu, title, name);
    addSubmenuItem(menu, title, submenu);
    return submenu;
}
} // namespace

// --- The tag browser ---

void ZRMainControllerApplication::addTagMatchesMenuItemsForMovieRepresentation(
    const ZRValue& movie, QMenu* submenu, QAction* menuItem)
{
    if (!submenu)
        return;
    // With exactly one tag, the parent item itself takes the description and the matches go
    // straight into its submenu, which saves a level. With several tags, or without a parent item,
    // each tag gets a nested submenu whose own action carries the description.
    const QList<ZRDictionary> entries = ZRTagBrowser::sortedTagEntries(movie);
    if (menuItem && entries.size() == 1) {
        ZRDictionary description = ZRTagBrowser::descriptionForTag(movie, entries.constFirst());
        // In this short form the submenu is not titled with the tag, so the tag's name travels in
        // the description under HeaderKey. The nested submenus below have the name as their title
        // and get no such key.
        description.setObject(entries.constFirst().stringForKey(ZRTagEntry::TagKey), ZRTagBrowser::HeaderKey);
        setRepresentedObject(menuItem, description);
        ZRBrowserMenuItems::fillFromDescription(submenu, description);
        return;
    }
    for (const ZRDictionary& entry : entries) {
        const QString name = entry.stringForKey(ZRTagEntry::TagKey);
        const ZRDictionary description = ZRTagBrowser::descriptionForTag(movie, entry);
        QMenu* tagMenu = addSubmenu(submenu, name);
        setRepresentedObject(tagMenu->menuAction(), description);
        ZRBrowserMenuItems::fillFromDescription(tagMenu, description);
    }
}

void ZRMainControllerApplication::populateTagMatchMenu(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    // The matches take one of three forms: a single heading when there are none, a flat list of
    // movies for one component, or one submenu per component. For example, a tag value with two
    // components gives two submenus, below the header if there is one.
    const ZRTagBrowser::Matches matches = ZRTagBrowser::matchesForDescription(description, controller.tagValueIndex());
    if (matches.isEmpty()) {
        addHeading(menu, matches.noMatchesTitle());
        return;
    }
    // The flat form takes its heading from singleValueHeading and reads only the first component,
    // so the empty case has to return before this point.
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
    // A value that is no movie skips this whole block and ends at the "No Matches" line below.
    if (item && item->isMovieRepresentation()) {
        // The storages are looked up, never made: a menu does not change the library.
        const bool showPositions = !defaults().boolForKey(QStringLiteral("Suppress Context Match Indexes"));
        const ZRDictionary libraryStorage
            = controller.existingTopLevelStorage(QStringLiteral("Library"));
        const ZRDictionary smartGroupStorage
            = controller.existingTopLevelStorage(QStringLiteral("Smart Groups"));
        // The index is kept between openings and built anew only for another library or after
        // clearLibraryMenuForUpdate has dropped it, which happens when that method is called with
        // forUpdate false. A change to the tree without that call would leave old places in this
        // menu.
        if (!m_contextBrowserIndex || !m_contextBrowserIndex->isOfLibrary(controller.library())) {
            m_contextBrowserIndex = std::make_shared<const ZRContextBrowser::Index>(
                controller.library(), libraryStorage, smartGroupStorage);
        }
        const QList<ZRContextBrowser::Entry> entries = ZRContextBrowser::entriesForMovie(
            movie, controller.library(), libraryStorage, smartGroupStorage, showPositions, *m_contextBrowserIndex);
        for (const ZRContextBrowser::Entry& entry : entries) {
            if (entry.kind == ZRContextBrowser::Entry::Separator) {
                addSeparator(menu);
                continue;
            }
            if (entry.kind == ZRContextBrowser::Entry::Heading) {
                QAction* heading = addHeading(menu, entry.title, entry.item);
                setRepresentedObject(heading, entry.item);
                setIndentationOfItem(heading, entry.indentation);
                continue;
            }
            // Each remaining entry makes two actions, one after the other: this one shows the
            // movie in its group, and its Option alternate plays it from there. Both carry
            // entry.item, the movie as it stands in that group, while the icon comes from the
            // container.
            QAction* place = addActionItem(menu, entry.title, &controller, QStringLiteral("showGroupItemFromMenuItem"),
                &ZRMainController::showGroupItemFromMenuItem);
            setIconOfItem(place, iconOf(entry.container));
            setRepresentedObject(place, entry.item);
            setIndentationOfItem(place, entry.indentation);
            // Positions count from 1, and 0 means that none is shown: position 3 of 12 gives the
            // suffix " (3/12)".
            if (entry.position > 0)
                setTitleSuffix(place, QStringLiteral(" (%1/%2)").arg(entry.position).arg(entry.count), kSuffixSize);
            auto match = ZRLibraryItemFromValue(entry.item);
            QAction* play = addMovieItem(
                menu, controller, entry.item, entry.title + spacedRightTriangleArrowString() + match->displayName());
            setIndentationOfItem(play, entry.indentation);
            setAlternateOfItem(play, ZRAlternateModifiers::Option);
        }
        // Offered in one source list mode only, and only for a movie that stands in for an
        // original; the action carries that original, not the proxy. It comes before the check for
        // an empty menu, so this line alone is enough to suppress "No Matches".
        if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1 && !item->proxyOriginal().isNil()) {
            addSeparatorIfNecessary(menu);
            QAction* original = addActionItem(menu, ZRLocalizedString("Show Original in Library"), &controller,
                QStringLiteral("showLibraryItemFromMenuItem"), &ZRMainController::showLibraryItemFromMenuItem);
            setRepresentedObject(original, item->proxyOriginal());
        }
    }
    if (menu->actions().isEmpty())
        addHeading(menu, ZRLocalizedString("No Matches"));
}

// --- Sort and rearrange menus ---

QStringList ZRMainControllerApplication::libraryTagNames()
{
    // The names keep the order of the tag type entries. The sort and the rearrange menu both build
    // their tag criteria from this list, so the two offer the same tags.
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
    // The model is worked out once from the shown group and its direction; the rest of the method
    // only turns it into lines, so states and suffixes all describe the same moment.
    const ZRSortMenuModel model = ZRSortMenuModel::sortMenuForGroup(
        m_groupItemsParent, libraryTagNames(), m_groupListSortsDescending, addRearrangeSubmenu);
    if (model.offersDuplicateSorting) {
        QAction* toggle = addActionItem(menu, ZRLocalizedString("Use Duplicate Search Criterion When Applicable"),
            &controller, QStringLiteral("toggleAutomaticDuplicateSorting"),
            &ZRMainController::toggleAutomaticDuplicateSorting);
        setStateOfItem(toggle, model.duplicateSortingIsOn);
        addSeparator(menu);
    }
    // Every line made here runs the same action, so list ID and tag must tell them apart: a
    // criterion has its list ID and tag 0, a direction has a nil ID with tag 0 (ascending) or 1
    // (descending), and the inheriting line has a nil ID with tag -1. A new kind of line needs a
    // pair of its own.
    auto addSortItem = [&](const QString& title, const QString& suffix, const ZRValue& listID, int tag) {
        QAction* item = addActionItem(menu, title, &controller,
            QStringLiteral("setSortCriterionForSelectedContainerFromMenuItem"),
            &ZRMainController::setSortCriterionForSelectedContainerFromMenuItem);
        if (!suffix.isEmpty())
            setTitleSuffix(item, suffix, kSuffixSize);
        setRepresentedObject(item, listID);
        setTagOfItem(item, tag);
        return item;
    };
    for (const ZRSortMenuModel::Criterion& criterion : model.criteria) {
        QAction* item = addSortItem(criterion.title, criterion.suffix, criterion.listID, 0);
        if (criterion.isCurrent)
            setStateOfItem(item, model.currentIsMixed() ? ZRMenuItemState::Mixed : ZRMenuItemState::On);
        // The criterion that a stable ancestor uses gets an Option alternate with the same title,
        // which stands for taking over the ancestor's criterion and direction rather than setting
        // them on this group. It is added directly after the line it replaces and is ticked only
        // while the group inherits both.
        if (model.hasStableAncestor && criterion.listID == model.ancestorCriterion) {
            QAction* inherit = addSortItem(criterion.title, model.ancestorSuffix(), ZRValue(), -1);
            setStateOfItem(inherit, model.inheritsCriterionAndDirection);
            setAlternateOfItem(inherit, ZRAlternateModifiers::Option);
        }
    }
    addSeparator(menu);
    // Both states come from the one flag, so exactly one of the two directions is ticked.
    setStateOfItem(addSortItem(ZRLocalizedString("Ascending"), QString(), ZRValue(), 0), !model.descending);
    setStateOfItem(addSortItem(ZRLocalizedString("Descending"), QString(), ZRValue(), 1), model.descending);
    if (addRearrangeSubmenu) {
        addSeparator(menu);
        // The rearrange lines are nested here only on request; addSortAndRearrangeSubmenusToMenu
        // asks for this when the sort submenu is the only thing it adds to an empty menu.
        populateRearrangeMenu(addSubmenu(menu, ZRLocalizedString("Rearrange by"), QStringLiteral("ContextRearrangeBy")));
    }
}

void ZRMainControllerApplication::populateRearrangeMenu(QMenu* menu)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    auto addItem = [&](const QString& title, const QString& listID) {
        QAction* item = addActionItem(menu, title, &controller, QStringLiteral("rearrangeSelectedContainer"),
            &ZRMainController::rearrangeSelectedContainer);
        setRepresentedObject(item, listID);
    };
    // These criteria depend on the tag names alone, not on the shown group, and no line is ticked:
    // rearranging is done once and leaves no current choice to show.
    for (const ZRSortMenuModel::Criterion& criterion : ZRSortMenuModel::rearrangeCriteria(libraryTagNames()))
        addItem(criterion.title, criterion.listID);
    addSeparator(menu);
    // Invert and Shuffle are no criteria, but they pass through the same action, told apart by
    // reserved list IDs in place of a criterion's ID.
    addItem(QStringLiteral("Invert"), ZRGroupListInvert);
    addItem(QStringLiteral("Shuffle"), ZRGroupListShuffle);
}

void ZRMainControllerApplication::addSortAndRearrangeSubmenusToMenu(QMenu* menu)
{
    if (!menu || !ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        return;
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    // A role that is not null marks a top-level storage. Storages get no sort lines, so one that
    // cannot be rearranged either adds nothing to the menu.
    const bool isStorage = !group.topLevelRole().isNull();
    const bool canRearrange = group.canRearrangeChildrenInTheory(true);
    if (!canRearrange && isStorage)
        return;
    // Read before anything is added, because the sort part below fills the menu and the rearrange
    // part still has to know how it began.
    const bool wasEmpty = menu->actions().isEmpty();
    const QString name = group.displayName();
    // Without a name the shorter title is used, so no empty quotes appear. The name is put in
    // after translation, so a translation may place it anywhere: "Jazz" gives Sort "Jazz" by.
    auto titled = [&name](const char* withName, const char* withoutName) {
        return name.isEmpty() ? ZRLocalizedString(withoutName)
                              : ZRLocalizedString(withName).replace(QStringLiteral("%@"), name);
    };
    if (!isStorage) {
        const QString title = titled("Sort \"%@\" by", "Sort by");
        // An empty menu that only sorts gets the lines directly under a heading. Otherwise sorting
        // becomes a submenu, and in an empty menu for a group that can be rearranged, that submenu
        // also holds the rearrange lines.
        if (wasEmpty && !canRearrange) {
            addHeading(menu, title);
            populateSortMenu(menu, false);
        } else {
            populateSortMenu(addSubmenu(menu, title, QStringLiteral("ContextSortBy")), wasEmpty && canRearrange);
        }
    }
    // Skipped for a group in a menu that began empty, since its rearrange lines are already nested
    // in the sort submenu. A storage has no sort submenu and therefore always comes through here.
    if (canRearrange && (isStorage || !wasEmpty)) {
        const QString title = titled("Rearrange \"%@\" by", "Rearrange by");
        // Only a storage can still find the menu empty here; it then gets the lines directly under
        // a heading instead of a submenu.
        if (menu->actions().isEmpty()) {
            addHeading(menu, title);
            populateRearrangeMenu(menu);
        } else {
            populateRearrangeMenu(addSubmenu(menu, title, QStringLiteral("ContextRearrangeBy")));
        }
    }
}
