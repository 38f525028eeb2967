#pragma once

#include "app/menus/browsers/ZRLibraryMenuModel.h"
#include "platform/values/ZRValue.h"

class QAction;
class QKeyEvent;
class QMenu;
class QObject;
class QString;

// Fills a submenu of the library menu with the children of one container when it
// opens: its groups (each a slow submenu again), a separator, its movies; "Empty"
// for a group without children. While the library menu is not really open (a
// submenu shown some other way), it lists nothing.
class ZRSlowLibraryMenuDelegate {
public:
    static ZRSlowLibraryMenuDelegate* slowLibraryMenuDelegateForContainer(const ZRValue& container);
    explicit ZRSlowLibraryMenuDelegate(const ZRValue& container);

    ZRValue representedContainer() const { return m_representedContainer; }
    qsizetype separatorIndex() const { return m_layout.separatorIndex; }

    // The lines the menu will hold (0 while the library menu is not open);
    // remembers the layout the lines are then filled from.
    qsizetype numberOfItemsInMenu(QMenu* menu);
    // Makes (item null) or updates the line at the index; answers whether filling
    // goes on.
    bool menuUpdateItemAtIndexShouldCancel(QMenu* menu, QAction* item, qsizetype index, bool shouldCancel);
    // A slow menu never offers key equivalents.
    bool menuHasKeyEquivalent(QMenu* menu, QKeyEvent* event, QObject** target, QString* action) { return false; }

    // Empties the menu and fills every line.
    void fillMenu(QMenu* menu);

private:
    ZRValue m_representedContainer;
    ZRLibraryMenuModel::SubmenuLayout m_layout;
};
