/*
 * Fills a group's submenu when it opens. fillMenu empties the menu, has numberOfItemsInMenu work
 * out the layout, then adds the lines one by one from that stored layout. The count must therefore
 * come first: the line method reads m_layout and does not compute it.
 */
#include "app/menus/browsers/ZRSlowLibraryMenuDelegate.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "platform/ZRLocalizedString.h"

#include <QAction>
#include <QMenu>

ZRSlowLibraryMenuDelegate* ZRSlowLibraryMenuDelegate::slowLibraryMenuDelegateForContainer(const ZRValue& container)
{
    return new ZRSlowLibraryMenuDelegate(container);
}

ZRSlowLibraryMenuDelegate::ZRSlowLibraryMenuDelegate(const ZRValue& container)
    : m_representedContainer(container)
{
}

qsizetype ZRSlowLibraryMenuDelegate::numberOfItemsInMenu(QMenu*)
{
    ZRMainController* controller = ZRMainController::defaultController();
    // Cleared first, so that a refused request leaves no layout from an earlier opening behind.
    m_layout = {};
    if (!controller || !controller->populateSlowLibraryMenusProperly())
        return 0;
    m_layout = ZRLibraryMenuModel::submenuLayoutForContainer(m_representedContainer);
    return m_layout.lineCount;
}

bool ZRSlowLibraryMenuDelegate::menuUpdateItemAtIndexShouldCancel(
    QMenu* menu, QAction* item, qsizetype index, bool shouldCancel)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!menu || !controller)
        return false;
    if (m_layout.isSeparatorLine(index)) {
        if (!item || !item->isSeparator()) {
            QAction* separator = new QAction(menu);
            separator->setSeparator(true);
            // Inserting before a null action appends, so one call serves both a new line and the
            // replacement of an old one.
            menu->insertAction(item, separator);
            if (item)
                removeItem(menu, item);
        }
        // True means go on with the next line; fillMenu passes false for shouldCancel, so it runs
        // through all of them.
        return !shouldCancel;
    }
    const ZRValue child = m_layout.childAtLine(index);
    if (child.isNil()) {
        QAction* empty = item ? item : addNonActionItemWithTitle(menu, ZRLocalizedString("Empty"));
        empty->setText(ZRLocalizedString("Empty"));
        empty->setEnabled(false);
        return !shouldCancel;
    }
    const qsizetype childIndex = m_layout.separatorIndex > 0 && index > m_layout.separatorIndex ? index - 1 : index;
    controller->updateLibraryMenuItem(item, menu, child, childIndex, false, m_layout.children);
    return !shouldCancel;
}

void ZRSlowLibraryMenuDelegate::fillMenu(QMenu* menu)
{
    removeAllItems(menu);
    const qsizetype count = numberOfItemsInMenu(menu);
    for (qsizetype index = 0; index < count; ++index) {
        if (!menuUpdateItemAtIndexShouldCancel(menu, nullptr, index, false))
            break;
    }
}
