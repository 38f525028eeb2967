/*
 * Fills, empties, copies and pops up menus whose contents change while the application runs.
 * Removal goes through one helper that decides by ownership what to delete, so the add functions
 * take care to give new items and submenus to the menu. Flags and descriptions are kept as dynamic
 * properties on the QMenu itself, and filling on demand hangs on its aboutToShow signal. Alternate
 * items rely on order: they must directly follow the item they replace.
 */
#include "foundation/gui/ZRMenuExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QPalette>
#include <QSinglePointEvent>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace {

const char* const kDescriptionProperty = "ZRMenuDescription";
const char* const kValidatesItemsProperty = "ZRValidatesItems";

// Takes the item out of the menu at once but leaves deletion to the event loop, since the item's
// own triggered signal may still be running. An item owned by something else is just taken out and
// stays usable in other menus.
void discardItem(QMenu* menu, QAction* item)
{
    menu->removeAction(item);
    // Only what the menu owns goes; a submenu takes its own item with it.
    QMenu* submenu = item->menu();
    if (submenu && (submenu->parent() == menu || submenu->parent() == item)) {
        // Detached from the menu so that the submenu's remaining life depends on the deferred
        // deletion alone.
        submenu->setParent(nullptr);
        submenu->deleteLater();
    } else if (item->parent() == menu) {
        item->deleteLater();
    }
}

QFont smallSystemFont(bool bold)
{
    const qreal size = ZRSystemFontSizeForControlSize(ZRSmallControlSize);
    return bold ? ZRBoldSystemFontOfSize(size) : ZRSystemFontOfSize(size);
}

ZRTextAttributes attributesWithFont(const QFont& font, std::optional<QColor> color = std::nullopt)
{
    ZRTextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    return attributes;
}

} // namespace

void removeItemsSparingAtTop(QMenu* menu, int top, int bottom)
{
    if (!menu)
        return;
    // The item at index `top` goes each time and the rest move up: of 5 items with top 1 and
    // bottom 1, index 1 is removed three times. Nothing happens when the menu has no more than top
    // + bottom items.
    while (menu->actions().size() > top + bottom)
        discardItem(menu, menu->actions().at(top));
}

void removeItem(QMenu* menu, QAction* item)
{
    if (menu && item && menu->actions().contains(item))
        discardItem(menu, item);
}

void removeAllItems(QMenu* menu) { removeItemsSparingAtTop(menu, 0, 0); }

void addItems(QMenu* menu, const QList<QAction*>& items)
{
    if (!menu)
        return;
    for (QAction* item : items) {
        // Items that have an owner keep it, so removing them from this menu later does not delete
        // them.
        if (!item->parent())
            item->setParent(menu);
        menu->addAction(item);
    }
}

QAction* addItemWithTitle(
    QMenu* menu, const QString& title, const ZRTextAttributes* attributes, const std::function<void()>& action)
{
    if (!menu)
        return nullptr;
    auto* item = new QAction(title, menu);
    if (attributes)
        item->setFont(attributes->font);
    // This is a plain connection and not an action of setItemAction, so actionNameOfItem and
    // targetOfItem answer nothing for such an item. With the menu as context, it ends when the
    // menu or the item goes.
    if (action)
        QObject::connect(item, &QAction::triggered, menu, [action] { action(); });
    else
        item->setEnabled(false);
    menu->addAction(item);
    return item;
}

QAction* addActionItem(QMenu* menu, const QString& title, QObject* target, const QString& actionName,
    std::function<void(QAction*)> perform)
{
    if (!menu)
        return nullptr;
    auto* item = new QAction(title, menu);
    setItemAction(item, target, actionName, std::move(perform));
    menu->addAction(item);
    return item;
}

QAction* addSubmenuItem(QMenu* menu, const QString& title, QMenu* submenu)
{
    if (!menu || !submenu)
        return nullptr;
    // QWidget::setParent without flags would clear the window flags and turn the popup into an
    // embedded child widget, so they are passed along.
    if (submenu->parent() != menu)
        submenu->setParent(menu, submenu->windowFlags());
    // The flag is handed down at the moment of adding, and just to this submenu: set it on the
    // menu before adding submenus. A submenu that already has it keeps it even when the menu does
    // not.
    if (validatesItems(menu))
        setValidatesItems(submenu, true);
    // The item is the submenu's own menu action, owned by the submenu. Its text and the submenu's
    // title are therefore the same thing, and deleting the submenu deletes the item.
    QAction* item = submenu->menuAction();
    item->setText(title);
    menu->addAction(item);
    return item;
}

QMenu* copyOfMenu(const QMenu* menu, QWidget* parent)
{
    if (!menu)
        return nullptr;
    auto* copy = new QMenu(menu->title(), parent);
    copy->setObjectName(menu->objectName());
    // Set before the items are copied, because addSubmenuItem reads it to pass it on.
    setValidatesItems(copy, validatesItems(menu));
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu()) {
            // The nested copy is made first, with the new menu as its parent, so addSubmenuItem
            // need not reparent it. The holder is a new menu action that starts with just the
            // title; the lines below carry over the rest.
            QAction* holder = addSubmenuItem(copy, item->text(), copyOfMenu(submenu, copy));
            holder->setIcon(item->icon());
            holder->setData(item->data());
            holder->setProperty("tag", item->property("tag"));
            // This also sets visibility: a holder with modifiers starts hidden, one without starts
            // visible.
            setAlternateOfItem(holder, alternateModifiersOfItem(item));
            continue;
        }
        QAction* itemCopy = copyOfItem(item, copy);
        copy->addAction(itemCopy);
    }
    return copy;
}

QMenu* newSubmenu(QMenu* menu, const QString& title, const QString& name)
{
    auto* submenu = new QMenu(title, menu);
    submenu->setObjectName(name);
    return submenu;
}

QAction* addNonActionItemWithTitle(QMenu* menu, const QString& title)
{
    return addItemWithTitle(menu, title, nullptr, {});
}

QAction* addNonActionItemWithSmallTitle(QMenu* menu, const QString& title)
{
    return addItemWithTitle(menu, title, &smallMenuAttributes(), {});
}

QAction* addPseudoSeparatorWithHeight(QMenu* menu, qreal height)
{
    if (!menu)
        return nullptr;
    // The widget action takes ownership of the gap widget. Disabling the item and letting the
    // mouse through the widget keep the gap from being chosen.
    auto* item = new QWidgetAction(menu);
    auto* gap = new QWidget;
    gap->setFixedSize(1, int(std::lround(height)));
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    item->setDefaultWidget(gap);
    item->setEnabled(false);
    menu->addAction(item);
    return item;
}

QAction* addPseudoSeparator(QMenu* menu) { return addPseudoSeparatorWithHeight(menu, 4); }

QAction* addSeparator(QMenu* menu) { return menu ? menu->addSeparator() : nullptr; }

void addSeparatorIfNecessary(QMenu* menu)
{
    if (!menu || menu->actions().isEmpty() || menu->actions().last()->isSeparator())
        return;
    menu->addSeparator();
}

void removeTrailingSeparators(QMenu* menu)
{
    if (!menu)
        return;
    while (!menu->actions().isEmpty() && menu->actions().last()->isSeparator())
        discardItem(menu, menu->actions().last());
}

// The list is a snapshot, so the menu may be changed while the caller walks through it.
QList<QAction*> autoreleasedCopiedMenuItems(const QMenu* menu) { return menu ? menu->actions() : QList<QAction*>(); }

const ZRTextAttributes& smallMenuAttributes()
{
    static const ZRTextAttributes attributes = attributesWithFont(smallSystemFont(false));
    return attributes;
}

const ZRTextAttributes& emphasizedSmallMenuAttributes()
{
    static const ZRTextAttributes attributes = attributesWithFont(smallSystemFont(true));
    return attributes;
}

const ZRTextAttributes& disabledSmallMenuAttributes()
{
    // The colour is read from the palette at the first call and kept, so later palette changes do
    // not reach these attributes.
    static const ZRTextAttributes attributes = attributesWithFont(
        smallSystemFont(false), QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    return attributes;
}

const ZRTextAttributes& italicSmallMenuAttributes()
{
    static const ZRTextAttributes attributes = [] {
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(int(ZRSystemFontSizeForControlSize(ZRSmallControlSize)));
        font.setItalic(true);
        // QFontInfo describes the font that was really matched, while QFont::italic would merely
        // repeat the request.
        if (!QFontInfo(font).italic())
            return disabledSmallMenuAttributes();
        return attributesWithFont(font);
    }();
    return attributes;
}

QAction* popUpWithEvent(
    QMenu* menu, const QSinglePointEvent* event, QWidget* view, const QPointF& location, int controlSize)
{
    if (!menu || !view)
        return nullptr;
    const QFont previousFont = menu->font();
    // Tells a font set on the menu itself from an inherited one, which the font value alone cannot
    // show.
    const bool hadOwnFont = menu->testAttribute(Qt::WA_SetFont);
    if (controlSize != ZRRegularControlSize)
        menu->setFont(ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(controlSize)));
    // Blocks in an event loop of its own until the menu closes; the font is put back after that.
    QAction* chosen = menu->exec(view->mapToGlobal(location.toPoint()));
    if (controlSize != ZRRegularControlSize) {
        // An inherited font is restored with an empty QFont, which makes the menu follow its
        // defaults again; setting the previous font would pin it.
        if (hadOwnFont)
            menu->setFont(previousFont);
        else
            menu->setFont(QFont());
    }
    return chosen;
}

QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, int controlSize)
{
    // Without an event the menu opens at the view's top left corner.
    const QPointF location = event && view ? view->mapFromGlobal(event->globalPosition()) : QPointF();
    return popUpWithEvent(menu, event, view, location, controlSize);
}

QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view)
{
    return popUpWithEvent(menu, event, view, ZRRegularControlSize);
}

void setMenuNeedsUpdate(QMenu* menu, std::function<void(QMenu*)> needsUpdate)
{
    if (!menu || !needsUpdate)
        return;
    // Each call adds a callback and leaves earlier ones connected; they run in the order they were
    // added. The menu is both sender and context, so the captured pointer is valid whenever the
    // callback runs.
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [menu, needsUpdate = std::move(needsUpdate)] { needsUpdate(menu); });
}

void setMenuDescription(QMenu* menu, const ZRDictionary& description)
{
    if (menu)
        menu->setProperty(kDescriptionProperty, QVariant::fromValue(ZRValue(description)));
}

ZRDictionary menuDescription(const QMenu* menu)
{
    if (!menu)
        return ZRDictionary();
    return menu->property(kDescriptionProperty).value<ZRValue>().toDictionary();
}

void setValidatesItems(QMenu* menu, bool validates)
{
    if (menu)
        menu->setProperty(kValidatesItemsProperty, validates);
}

// A menu on which the flag was never set reads as false.
bool validatesItems(const QMenu* menu) { return menu && menu->property(kValidatesItemsProperty).toBool(); }

bool hasAlternates(const QMenu* menu)
{
    if (!menu)
        return false;
    const QList<QAction*> items = menu->actions();
    return std::any_of(items.begin(), items.end(), [](const QAction* item) { return isAlternateItem(item); });
}

void updateAlternates(QMenu* menu, Qt::KeyboardModifiers modifiers)
{
    if (!menu)
        return;
    // For items A, B (Option), C (ControlOption), D with Alt held: B shows, A and C hide, and the
    // walk goes on at D. When the keys are released B hides and A returns.
    const ZRAlternateModifiers held = alternateModifiersForKeyboardModifiers(modifiers);
    const QList<QAction*> items = menu->actions();
    // Each item with the alternates that follow it: the first alternate of exactly
    // the held modifiers shows, and the item hides while one does.
    for (qsizetype index = 0; index < items.size(); ++index) {
        QAction* primary = items.at(index);
        // Reached just by alternates at the very top, which have no item to replace; they keep
        // their visibility.
        if (isAlternateItem(primary))
            continue;
        bool replaced = false;
        qsizetype next = index + 1;
        for (; next < items.size() && isAlternateItem(items.at(next)); ++next) {
            QAction* alternate = items.at(next);
            // Of several alternates with the same modifiers the first wins and the later ones stay
            // hidden.
            const bool shows = !replaced && alternateModifiersOfItem(alternate) == held;
            replaced = replaced || shows;
            if (alternate->isVisible() != shows)
                alternate->setVisible(shows);
        }
        // Items without alternates are left alone, so a visibility set elsewhere survives. For an
        // item with alternates, this function decides it.
        if (next > index + 1 && primary->isVisible() == replaced)
            primary->setVisible(!replaced);
        // The loop's increment then lands on the first item after the group.
        index = next - 1;
    }
}
