// The menu item model: what an item carries, alternates in an open menu, removal
// by deleteLater, descriptions kept by their menus, and work that waits for open
// popups.

#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRMenuTracking.h"
#include "platform/values/ZRValue.h"
#include "support/ZRWaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Stands in as the target of item actions. Being a QObject lets an item refer to it, and count is
// passed as a member pointer, so it needs no slot declaration.
struct ZRCounter : QObject {
    int calls = 0;
    QAction* sender = nullptr;
    void count(QAction* item)
    {
        ++calls;
        sender = item;
    }
};

// An ordinary processEvents call does not reliably deliver deleteLater requests made at the same
// loop level. Sending this event type explicitly, with a null receiver for all objects, carries
// them out at once.
void deliverDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void pressKey(QMenu* menu, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    // Delivered directly and synchronously, so the menu needs no keyboard focus and the event can
    // live on the stack.
    QApplication::sendEvent(menu, &event);
}

QStringList visibleTitles(const QMenu& menu)
{
    QStringList titles;
    for (QAction* item : menu.actions()) {
        // Looks at the visibility of each action, not of the menu, so alternates that are
        // currently swapped out do not appear in the list.
        if (item->isVisible())
            titles.append(plainTitle(item));
    }
    return titles;
}

// "Open with" with its alternate, then an item with two alternates.
struct ZRAlternatesMenu {
    QMenu menu;
    ZRAlternatesMenu()
    {
        // The order of adding matters. setAlternateOfItem is told only the alternate and its
        // modifiers, so an alternate belongs to the ordinary item added before it.
        addNonActionItemWithTitle(&menu, QStringLiteral("Open with"));
        setAlternateOfItem(
            addNonActionItemWithTitle(&menu, QStringLiteral("Always Open with")), ZRAlternateModifiers::Option);
        addNonActionItemWithTitle(&menu, QStringLiteral("Mark as Watched"));
        setAlternateOfItem(addNonActionItemWithTitle(&menu, QStringLiteral("Align Dates: Newest")),
            ZRAlternateModifiers::ControlOption);
        setAlternateOfItem(addNonActionItemWithTitle(&menu, QStringLiteral("Align Dates: Oldest")),
            ZRAlternateModifiers::ControlOptionCommand);
    }
};

} // namespace

TEST(ZRMenuItemModelTest, AnItemCarriesSharedReferencesItsTagActionAndSuffix)
{
    ZRCounter target;
    QMenu menu;
    const ZRArray movies { ZRValue(QStringLiteral("a")), ZRValue(QStringLiteral("b")) };
    QAction* item = addActionItem(
        &menu, QStringLiteral("Rotate Clockwise"), &target, QStringLiteral("rotateFromMenuItem"), &ZRCounter::count);
    setRepresentedObject(item, movies);
    setTagOfItem(item, 90);
    setTitleSuffix(item, QStringLiteral(" (3/12)"), 14);

    // The data is the array itself, shared: a change of it shows through the item.
    ZRArray carried = representedObject(item).toArray();
    // Compares identity, not contents: an equal copy of the array would not do.
    EXPECT_TRUE(carried.isIdenticalTo(movies));
    EXPECT_EQ(tagOfItem(item), 90);
    EXPECT_EQ(actionNameOfItem(item), QStringLiteral("rotateFromMenuItem"));
    EXPECT_EQ(targetOfItem(item), &target);
    // The suffix is kept apart from the title, so code that looks for an item by its plain title
    // still finds it while a counter is shown.
    EXPECT_EQ(plainTitle(item), QStringLiteral("Rotate Clockwise"));
    EXPECT_EQ(titleSuffix(item), QStringLiteral(" (3/12)"));
    EXPECT_TRUE(item->isEnabled());

    item->trigger();
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.sender, item);

    // A new action replaces the old one; without action the item is a label.
    ZRCounter other;
    setItemAction(item, &other, QStringLiteral("filterFromMenuItem"), &ZRCounter::count);
    item->trigger();
    // Still 1, so setting an action disconnects the previous one instead of adding to it.
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(other.calls, 1);
    removeItemAction(item);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(actionNameOfItem(item).isEmpty());
    // A disabled QAction ignores trigger, which would hide a connection left behind. Enabling the
    // item first shows that the action itself is gone.
    item->setEnabled(true);
    item->trigger();
    EXPECT_EQ(other.calls, 1);
}

TEST(ZRMenuItemModelTest, AnItemOutlivingItsTargetDoesNothing)
{
    QMenu menu;
    int calls = 0;
    auto* target = new QObject;
    // The lambda uses only the local counter and not the target, so a call after the target's
    // deletion would be counted here instead of touching freed memory.
    QAction* item
        = addActionItem(&menu, QStringLiteral("Play"), target, QStringLiteral("play"), [&calls](QAction*) { ++calls; });
    delete target;
    EXPECT_EQ(targetOfItem(item), nullptr);
    item->trigger();
    EXPECT_EQ(calls, 0);
}

TEST(ZRMenuItemModelTest, StatesOnOffAndMixedKeepTheItemsIcon)
{
    QMenu menu;
    QAction* item = addNonActionItemWithTitle(&menu, QStringLiteral("Drama"));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    // Copies of a QIcon share their cache key, which lets the checks below tell whether the item
    // shows this very icon.
    const QIcon own(pixmap);
    item->setIcon(own);
    EXPECT_EQ(stateOfItem(item), ZRMenuItemState::Off);
    EXPECT_FALSE(item->isCheckable());

    // The mixed state is shown through an icon of its own, not through the check mark, so the
    // item's icon has to be put aside meanwhile.
    setStateOfItem(item, ZRMenuItemState::Mixed);
    EXPECT_EQ(stateOfItem(item), ZRMenuItemState::Mixed);
    EXPECT_FALSE(item->isChecked());
    EXPECT_NE(item->icon().cacheKey(), own.cacheKey());

    // Passing a bool works as well: true means On. Leaving the mixed state must bring back the
    // item's own icon.
    setStateOfItem(item, true);
    EXPECT_EQ(stateOfItem(item), ZRMenuItemState::On);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->icon().cacheKey(), own.cacheKey());

    setStateOfItem(item, ZRMenuItemState::Off);
    EXPECT_FALSE(item->isChecked());
}

TEST(ZRMenuItemModelTest, HeldModifiersStandForTheAlternates)
{
    // Alt or Shift alone stands for Option, but both together without Control match nothing.
    // Control needs Shift to reach the first of its alternates, and Shift with Alt to reach the
    // second; Control with Alt alone gives none. The keypad flag is ignored.
    const struct {
        Qt::KeyboardModifiers held;
        ZRAlternateModifiers alternate;
    } rows[] = {
        { Qt::NoModifier, ZRAlternateModifiers::None },
        { Qt::AltModifier, ZRAlternateModifiers::Option },
        { Qt::ShiftModifier, ZRAlternateModifiers::Option },
        { Qt::ControlModifier, ZRAlternateModifiers::None },
        { Qt::ControlModifier | Qt::AltModifier, ZRAlternateModifiers::None },
        { Qt::ControlModifier | Qt::ShiftModifier, ZRAlternateModifiers::ControlOption },
        { Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, ZRAlternateModifiers::ControlOptionCommand },
        { Qt::AltModifier | Qt::ShiftModifier, ZRAlternateModifiers::None },
        { Qt::AltModifier | Qt::KeypadModifier, ZRAlternateModifiers::Option },
    };
    for (const auto& row : rows)
        EXPECT_EQ(alternateModifiersForKeyboardModifiers(row.held), row.alternate) << row.held.toInt();
}

TEST(ZRMenuItemModelTest, AnOpenMenuSwapsAlternatesWhileTheirModifiersAreHeld)
{
    ZRMenuTracking::shared();
    ZRAlternatesMenu alternates;
    QMenu& menu = alternates.menu;
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(ZRWaitUntil([&] { return menu.isVisible(); }));
    // With no modifier held only the ordinary items show; all three alternates start hidden.
    const QStringList plain { QStringLiteral("Open with"), QStringLiteral("Mark as Watched") };
    EXPECT_EQ(visibleTitles(menu), plain);

    // The key is the one being pressed, and held is the full set of modifiers once it is down. An
    // item without an alternate for exactly that set stays as it is: with Control and Shift, "Open
    // with" remains while the second item changes to "Align Dates: Newest".
    const struct {
        int key;
        Qt::KeyboardModifiers held;
        QStringList titles;
    } rows[] = {
        { Qt::Key_Alt, Qt::AltModifier, { QStringLiteral("Always Open with"), QStringLiteral("Mark as Watched") } },
        { Qt::Key_Shift, Qt::ShiftModifier, { QStringLiteral("Always Open with"), QStringLiteral("Mark as Watched") } },
        { Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier,
            { QStringLiteral("Open with"), QStringLiteral("Align Dates: Newest") } },
        { Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
            { QStringLiteral("Open with"), QStringLiteral("Align Dates: Oldest") } },
        { Qt::Key_Control, Qt::ControlModifier, plain },
    };
    for (const auto& row : rows) {
        pressKey(&menu, QEvent::KeyPress, row.key, row.held);
        EXPECT_EQ(visibleTitles(menu), row.titles) << row.held.toInt();
        // The Alt key does not close the menu.
        EXPECT_TRUE(menu.isVisible());
        // The release reports no modifiers at all, so the menu returns to its plain state and each
        // row starts afresh.
        pressKey(&menu, QEvent::KeyRelease, row.key, Qt::NoModifier);
        EXPECT_EQ(visibleTitles(menu), plain);
    }
    menu.hide();
}

TEST(ZRMenuItemModelTest, RemovedItemsAndSubmenusGoLater)
{
    QMenu menu;
    // A QPointer turns null when its object is deleted, which makes the moment of deletion visible
    // below.
    QPointer<QAction> item = addNonActionItemWithTitle(&menu, QStringLiteral("One"));
    QPointer<QMenu> submenu = newSubmenu(&menu, QStringLiteral("Convert"), QStringLiteral("Convert"));
    QPointer<QAction> holder = addSubmenuItem(&menu, QStringLiteral("Convert..."), submenu);
    // It has no parent, and QMenu::addAction only lists an existing action without taking
    // ownership. Deleting it from the menu would destroy an object on the stack.
    QAction foreign(QStringLiteral("Kept"));
    menu.addAction(&foreign);
    // The submenu itself adds no entry; its holder item does, so the three are the item, the
    // holder and the foreign action.
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(holder->menu(), submenu.data());

    removeAllItems(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    // Still there until the event loop deletes them: an item may remove itself.
    EXPECT_TRUE(item);
    EXPECT_TRUE(submenu);
    // One round is enough for the item, the submenu and the holder.
    deliverDeferredDeletes();
    EXPECT_FALSE(item);
    EXPECT_FALSE(submenu);
    EXPECT_FALSE(holder);
    // An item owned by someone else is only taken out.
    EXPECT_EQ(foreign.text(), QStringLiteral("Kept"));
}

TEST(ZRMenuItemModelTest, AMenuKeepsItsDescriptionAndFillsWhenItOpens)
{
    auto* menu = new QMenu;
    {
        // The local dictionary goes out of scope right after this block, so the menu must hold its
        // own reference for the later reads to work.
        ZRDictionary description { { QStringLiteral("_TagBrowserMenuDelegate_"), QStringLiteral("movie") } };
        setMenuDescription(menu, description);
    }
    int fills = 0;
    // The function is given the menu to fill and reads its description from there. It removes the
    // old items first, so a second opening would rebuild the list instead of doubling it.
    setMenuNeedsUpdate(menu, [&fills](QMenu* filled) {
        ++fills;
        removeAllItems(filled);
        addNonActionItemWithTitle(
            filled, menuDescription(filled).stringForKey(QStringLiteral("_TagBrowserMenuDelegate_")));
    });
    EXPECT_EQ(menuDescription(menu).stringForKey(QStringLiteral("_TagBrowserMenuDelegate_")), QStringLiteral("movie"));
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(ZRWaitUntil([&] { return menu->isVisible(); }));
    // One opening means one fill. It happens before the menu is shown, so the new item is already
    // there when the wait ends.
    EXPECT_EQ(fills, 1);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("movie"));
    menu->hide();
    delete menu;
}

TEST(ZRMenuItemModelTest, WorkWaitsUntilTheLastPopupClosed)
{
    ZRMenuTracking& tracking = ZRMenuTracking::shared();
    QMenu outer;
    QMenu inner;
    addNonActionItemWithTitle(&outer, QStringLiteral("x"));
    addNonActionItemWithTitle(&inner, QStringLiteral("y"));
    int runs = 0;
    auto* gone = new QObject;
    outer.popup(QPoint(0, 0));
    inner.popup(QPoint(40, 0));
    ASSERT_TRUE(ZRWaitUntil([&] { return outer.isVisible() && inner.isVisible(); }));
    EXPECT_TRUE(tracking.isPopupOpen());
    // A null context ties the work to no object, so nothing but the open popups holds it back.
    tracking.runWhenPopupsClose(nullptr, [&runs] { ++runs; });
    // Adds 100 so that an unwanted run stands out: the total would become 101 instead of 1.
    // Deleting the context object below must drop this work.
    tracking.runWhenPopupsClose(gone, [&runs] { runs += 100; });
    delete gone;
    QCoreApplication::processEvents();
    inner.hide();
    // Closing one of two popups is not enough. Events are processed here so that work released too
    // early would get its chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    outer.hide();
    EXPECT_FALSE(tracking.isPopupOpen());
    // Not in the close itself: the chosen item's action runs first.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ZRWaitUntil([&] { return runs > 0; }));
    // A further round after the first run would bring out a repeated run or the work of the
    // deleted object.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // With nothing open the work runs at once.
    tracking.runWhenPopupsClose(nullptr, [&runs] { ++runs; });
    // No events are processed in between, so the count can reach 2 only if the function was called
    // directly.
    EXPECT_EQ(runs, 2);
}
