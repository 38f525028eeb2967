// The library menu of the menu bar: the filter at its top, then the library's
// storages and groups (each group a submenu filled when it opens) or the movies
// that match the filter.

#include "app/ZRMainController.h"
#include "app/menus/browsers/ZRBrowserMenuItems.h"
#include "app/menus/browsers/ZRLibraryMenuModel.h"
#include "app/menus/browsers/ZRSlowLibraryMenu.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRMenuTracking.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchHooks.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A menu item that shows a view; the view stays with the item when the item
// leaves the menu.
QWidgetAction* viewItem(QMenu* menu, const QString& title, QWidget* view)
{
    // The action is a child of the menu and owns its default widget, so removeAction takes the
    // line away without destroying either, and the same action can be added again later.
    auto* item = new QWidgetAction(menu);
    item->setText(title);
    item->setDefaultWidget(view);
    return item;
}

// Asks about the menu's present lines: an item can exist, kept for later, without being in the
// menu.
bool menuHolds(QMenu* menu, QAction* item) { return menu && item && menu->actions().contains(item); }

// Removes the items between the first `top` and the last `bottom`; the kept items
// among them only leave the menu.
void removeItemsKeeping(QMenu* menu, int top, int bottom, const QList<QAction*>& kept)
{
    // A copy of the list, so the indexes stay right while actions leave the menu. Kept items go
    // first, so that removeItemsSparingAtTop no longer finds them among those it removes; the
    // counts at top and bottom still hold, because only items between them have left.
    const QList<QAction*> items = menu->actions();
    for (int index = top; index < items.size() - bottom; ++index) {
        if (kept.contains(items.at(index)))
            menu->removeAction(items.at(index));
    }
    removeItemsSparingAtTop(menu, top, bottom);
}
} // namespace

// Has to run before prepareLibraryMenu, which connects whatever menu and field are set at that
// time.
void ZRMainControllerApplication::setLibraryMenu(QMenu* menu, QAction* filterItem, QLineEdit* filterField)
{
    m_libraryMenu = menu;
    m_libraryMenuFilterItem = filterItem;
    m_libraryMenuFilterField = filterField;
}

void ZRMainControllerApplication::prepareLibraryMenu()
{
    // This marker dictionary stands in for a container, so the menu bar's menu is refilled through
    // the same menuNeedsUpdate call as a group's. It is made even when there is no menu yet.
    if (m_mainLibraryMenuDelegate.isNil())
        m_mainLibraryMenuDelegate = ZRDictionary { { QStringLiteral("_MainLibraryMenuDelegate_"), true } };
    QMenu* menu = m_libraryMenu;
    // The property on the menu keeps a second call from connecting twice, which would fill the
    // menu twice at each opening. It also means that a filter field set after the first
    // preparation is not connected.
    if (!menu || menu->property("ZRLibraryMenuPrepared").toBool())
        return;
    menu->setProperty("ZRLibraryMenuPrepared", true);
    const ZRDictionary delegate = m_mainLibraryMenuDelegate;
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [menu, delegate] { ZRLibraryContainer(delegate).menuNeedsUpdate(menu); });
    if (m_libraryMenuFilterField) {
        ZRMainController& controller = controllerOf(this);
        QLineEdit* field = m_libraryMenuFilterField;
        // textEdited reports only what the user types, so setting the field's text from code does
        // not refill the menu. The menu as context ends the connection when the menu is destroyed.
        QObject::connect(
            field, &QLineEdit::textEdited, menu, [&controller, field] { controller.controlTextDidChange(field); });
    }
}

// ZRSlowLibraryMenuDelegate asks this before it lays out a submenu and gets no lines unless the
// library menu is on screen.
bool ZRMainControllerApplication::populateSlowLibraryMenusProperly()
{
    return m_libraryMenu && m_libraryMenu->isVisible();
}

// Works in two ways. With forUpdate false it drops all but the first and last line, and spare is
// ignored. With forUpdate true it prepares a refill: the filter ends up as the first line and the
// first `spare` lines stay if the filter is already there.
void ZRMainControllerApplication::clearLibraryMenuForUpdate(bool forUpdate, int spare)
{
    // Every change of the library ends in a refresh that clears the menu: what the
    // context browser knew of the tree is gone with it.
    if (!forUpdate)
        m_contextBrowserIndex.reset();
    QMenu* menu = m_libraryMenu;
    if (!menu)
        return;
    // The filter view (the view holding the search field) is shown by an item the
    // controller keeps, so the field survives every rebuild.
    if (!m_libraryMenuFilterItem && m_libraryMenuFilterField && m_libraryMenuFilterField->parentWidget())
        m_libraryMenuFilterItem = viewItem(menu, ZRLocalizedString("Filter"), m_libraryMenuFilterField->parentWidget());
    const QList<QAction*> kept { m_libraryMenuFilterItem.data(), m_libraryMenuCriteriaItem.data() };
    if (!forUpdate) {
        // With two lines or fewer nothing lies between the first and the last.
        if (menu->actions().size() > 2)
            removeItemsKeeping(menu, 1, 1, kept);
        return;
    }
    const QList<QAction*> items = menu->actions();
    // The usual case while the user types: the filter line is not taken out and put back, so its
    // field stays in place during the edit. A spare of 2 also leaves the criteria bar below it.
    if (!items.isEmpty() && m_libraryMenuFilterItem && items.constFirst() == m_libraryMenuFilterItem) {
        removeItemsKeeping(menu, spare, 0, kept);
        return;
    }
    // On the first fill, or when something else stands on top, the menu is emptied and the filter
    // added first, so the next refill takes the shorter way above.
    removeItemsKeeping(menu, 0, 0, kept);
    if (m_libraryMenuFilterItem)
        menu->addAction(m_libraryMenuFilterItem);
    else
        addNonActionItemWithTitle(menu, ZRLocalizedString("Filter"));
}

void ZRMainControllerApplication::libraryMenuFilterDidChange()
{
    // The marker is nil until prepareLibraryMenu has run, and without it there is nothing to
    // refill the menu through.
    if (!m_libraryMenu || m_mainLibraryMenuDelegate.isNil())
        return;
    ZRLibraryContainer(m_mainLibraryMenuDelegate).menuNeedsUpdate(m_libraryMenu);
    // The new lines are validated as the menu's lines were before it showed (the
    // filtered movies get their names then).
    ZRMenuTracking::shared().menuDidChange(m_libraryMenu);
    m_libraryMenu->update();
}

void ZRMainControllerApplication::populateLibraryMenu(QMenu* menu, const ZRArray& items)
{
    if (!menu)
        return;
    ZRMainController& controller = controllerOf(this);
    const bool isLibraryMenu = menu == m_libraryMenu;
    ZRArray listed = items;
    bool filtered = false;
    // Nil items in the library menu ask for a full rebuild, header lines included. When
    // updateLibraryMenuItem calls back with a storage's children, this block is skipped and the
    // lines are just added at the end.
    if (items.isNil() && isLibraryMenu) {
        const QString text = m_libraryMenuFilterField ? m_libraryMenuFilterField->text() : QString();
        const std::optional<ZRParsedQuery> query = ZRParsedQuery::parsedQuery(text);
        ZRLTScopeBar* bar = m_libraryMenuFilterScopeBar;
        if (query) {
            const bool searchName = defaults().boolForKey(QStringLiteral("Menu Search Criterion: Name"));
            const bool searchMetadata = defaults().boolForKey(QStringLiteral("Menu Search Criterion: Metadata"));
            const bool searchLocation = defaults().boolForKey(QStringLiteral("Menu Search Criterion: Location"));
            // Read before the clearing below, which needs the answer: 2 lines are spared when the
            // bar is shown, otherwise only the filter.
            const bool barShown = menuHolds(menu, m_libraryMenuCriteriaItem);
            clearLibraryMenuForUpdate(true, barShown ? 2 : 1);
            // The bar takes its selection from the defaults only when it really reloaded;
            // reloading is then switched off, so typing on does not set the bar up again.
            if (bar && bar->reloadData()) {
                bar->setSelected(searchName, QStringLiteral("Name"), 0, false);
                bar->setSelected(searchMetadata, QStringLiteral("Metadata"), 0, false);
                bar->setSelected(searchLocation, QStringLiteral("Location"), 0, false);
                bar->setCanReloadData(false);
            }
            if (!barShown) {
                // The criteria item is made once. Later it only leaves the menu and comes back, so
                // the bar and its state survive.
                if (!m_libraryMenuCriteriaItem && bar) {
                    // The bar's own view, which gives it its margins in the menu.
                    QWidget* filterView = m_libraryMenuFilterField ? m_libraryMenuFilterField->parentWidget() : nullptr;
                    QWidget* view = bar->parentWidget() && bar->parentWidget() != filterView ? bar->parentWidget() : bar;
                    m_libraryMenuCriteriaItem = viewItem(menu, ZRLocalizedString("Criteria"), view);
                }
                if (m_libraryMenuCriteriaItem)
                    menu->addAction(m_libraryMenuCriteriaItem);
            }
            addPseudoSeparatorWithHeight(menu, 6.0);
            ZRArray matches = ZRArray::create();
            // The menu shows a few of the matches: it makes the proxies of those.
            controller.addMatchesForParsedQuery(
                matches, *query, ZRLibraryContainer(), searchName, searchMetadata, searchLocation, nullptr, false);
            if (!matches.isEmpty()) {
                listed = matches;
                filtered = true;
            } else {
                // Without a match the whole library follows the message, and filtered stays false
                // so that it is laid out by storage.
                addNonActionItemWithSmallTitle(menu, ZRLocalizedString("No Matches"));
                listed = controller.library();
            }
            menu->setMinimumWidth(bar ? int(bar->minimumWidth()) : 0);
        } else {
            // Sparing one line takes the criteria bar out together with the old entries; its item
            // is kept for the next query.
            clearLibraryMenuForUpdate(true, 1);
            addPseudoSeparatorWithHeight(menu, 6.0);
            listed = controller.library();
            menu->setMinimumWidth(0);
        }
    }
    // Counted after the header lines, so the check at the end sees only what the items added.
    // Children that are all left out, such as online groups, therefore still give a line of text.
    const qsizetype countBefore = menu->actions().size();
    for (qsizetype index = 0; index < listed.count(); ++index) {
        if (!updateLibraryMenuItem(nullptr, menu, listed.objectAtIndex(index), index, filtered, listed))
            break;
    }
    if (menu->actions().size() == countBefore) {
        if (isLibraryMenu)
            addNonActionItemWithSmallTitle(menu, ZRLocalizedString("No Movies"));
        else
            addNonActionItemWithTitle(menu, ZRLocalizedString("Empty"));
    }
}

// Adds a line when item is null, and otherwise updates or replaces that line. False means that the
// caller should stop listing; values that are skipped return true, so the next sibling still gets
// its turn.
bool ZRMainControllerApplication::updateLibraryMenuItem(
    QAction* item, QMenu* menu, const ZRValue& libraryItem, qsizetype index, bool isFiltered, const ZRArray& siblings)
{
    ZRMainController& controller = controllerOf(this);
    auto node = ZRLibraryItemFromValue(libraryItem);
    if (!node || !menu)
        return true;
    if (node->isMovieRepresentation()) {
        // Indexes 0 to 24 show movies and index 25 shows the rest as a number: with 40 matches it
        // reads "(15 more)", and the loop ends there.
        if (isFiltered && index >= ZRLibraryMenuModel::kFilteredMovieLimit) {
            addNonActionItemWithSmallTitle(
                menu, ZRLocalizedString("(%d more)").replace(QStringLiteral("%d"), QString::number(siblings.count() - index)));
            return false;
        }
        const QString title = isFiltered ? QString(QChar(0x2026)) : node->displayName();
        if (!item) {
            item = new QAction(menu);
            menu->addAction(item);
        }
        setTitle(item, title, QString(), 0);
        setItemAction(item, &controller, QStringLiteral("chooseMovieRepresentationFromMenuItem"),
            &ZRMainController::chooseMovieRepresentationFromMenuItem);
        setTagOfItem(item, 1);
        setIconOfItem(item, ZRBrowserMenuItems::iconForImage(node->icon()));
        // A filtered line stands for a search result, as the browser's search lists it.
        setRepresentedObject(item, isFiltered ? ZRCurrentSearchHooks().searchResultProxy(libraryItem) : libraryItem);
        const ZRValue current = controller.currentMovieRepresentation();
        bool isCurrent = !current.isNil() && ZRLibraryItemIdentity(current) == ZRLibraryItemIdentity(libraryItem);
        // A match may be a different proxy of the playing movie, so their identities can differ;
        // the comparison is then made on the items behind both proxies.
        if (!isCurrent && isFiltered && !current.isNil()) {
            auto currentItem = ZRLibraryItemFromValue(current);
            isCurrent = currentItem
                && ZRLibraryItemIdentity(currentItem->unproxiedSelf()) == ZRLibraryItemIdentity(node->unproxiedSelf());
        }
        setStateOfItem(item, isCurrent);
        return true;
    }
    if (!node->isContainer())
        return true;
    if (!node->topLevelRole().isNull()) {
        // A storage is no line of its own: its children are listed in this same menu, below a
        // heading unless it is the Library storage.
        if (!ZRLibraryMenuModel::listsStorage(libraryItem))
            return true;
        // The filter and the spacer alone make two lines, so the first storage follows them
        // without a separator and later ones get one.
        if (menu->actions().size() >= 3)
            addSeparatorIfNecessary(menu);
        if (node->topLevelRole() != QLatin1String("Library"))
            addNonActionItemWithTitle(menu, node->displayName());
        populateLibraryMenu(menu, ZRLibraryContainer::fromValue(libraryItem).sortedChildren());
        return true;
    }
    if (!ZRLibraryMenuModel::listsContainer(libraryItem))
        return true;
    const QString name = node->displayName();
    ZRSlowLibraryMenu* submenu = ZRSlowLibraryMenu::slowLibraryMenuWithTitle(name, libraryItem, menu);
    // The submenu takes over its parent's setting, so lines at every depth are validated alike.
    setValidatesItems(submenu, validatesItems(menu));
    QAction* line = submenu->menuAction();
    // The new line goes in before the old one is removed, because the old one marks the place.
    if (item) {
        // The line is made anew with its new submenu in the old one's place.
        menu->insertAction(item, line);
        removeItem(menu, item);
    } else {
        menu->addAction(line);
    }
    line->setText(name);
    setIconOfItem(line, ZRBrowserMenuItems::iconForImage(node->icon()));
    setRepresentedObject(line, libraryItem);
    // Mixed marks the way down to the current movie without opening the submenus; the movie's own
    // line is the one that is ticked.
    const bool holdsCurrent = !controller.currentMovieRepresentation().isNil()
        && controller.currentMovieRepresentationAncestors().indexOfObjectIdenticalTo(libraryItem) >= 0;
    setStateOfItem(line, holdsCurrent ? ZRMenuItemState::Mixed : ZRMenuItemState::Off);
    setItemAction(line, &controller, QStringLiteral("chooseGroupFromMenuItem"), &ZRMainController::chooseGroupFromMenuItem);
    // A line with a submenu normally just opens it when clicked, so choosing the group itself has
    // to be set up separately.
    ZRBrowserMenuItems::setChoosesOnClick(line, menu);
    return true;
}
