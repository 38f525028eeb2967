#include "app/menus/browsers/ZRBrowserMenuItems.h"

#include "library/items/ZRLibraryContainer.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace {
const char* const kChoosesOnClick = "ZRChoosesOnClick";
const char* const kWatchesClicks = "ZRWatchesSubmenuItemClicks";

// Turns a release over a marked submenu item into choosing that item.
class ZRSubmenuItemClickFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto* release = static_cast<QMouseEvent*>(event);
        QAction* item = menu ? menu->actionAt(release->position().toPoint()) : nullptr;
        if (!item || !item->menu() || !item->isEnabled() || !item->property(kChoosesOnClick).toBool())
            return false;
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        item->trigger();
        return true;
    }
};
} // namespace

QIcon ZRBrowserMenuItems::iconForImage(const QImage& image)
{
    if (image.isNull())
        return {};
    static QHash<qint64, QIcon> icons;
    auto found = icons.constFind(image.cacheKey());
    if (found != icons.constEnd())
        return *found;
    const QIcon icon(QPixmap::fromImage(image));
    // Library icons are few and shared; images made anew each time must not pile up.
    if (icons.size() > 256)
        icons.clear();
    icons.insert(image.cacheKey(), icon);
    return icon;
}

void ZRBrowserMenuItems::discardItem(QMenu* menu, QAction* item, const QList<QAction*>& kept)
{
    if (!menu || !item)
        return;
    menu->removeAction(item);
    if (kept.contains(item))
        return;
    QMenu* submenu = item->menu();
    if (submenu && submenu->parent() == menu)
        submenu->deleteLater(); // its own item goes with it
    else if (item->parent() == menu)
        item->deleteLater();
}

void ZRBrowserMenuItems::discardItemsFrom(QMenu* menu, int index, int bottom, const QList<QAction*>& kept)
{
    if (!menu)
        return;
    const QList<QAction*> items = menu->actions();
    for (int at = std::max(0, index); at < items.size() - bottom; ++at)
        discardItem(menu, items.at(at), kept);
}

void ZRBrowserMenuItems::setChoosesOnClick(QAction* item, QMenu* menu)
{
    if (!item || !menu)
        return;
    item->setProperty(kChoosesOnClick, true);
    if (!menu->property(kWatchesClicks).toBool()) {
        menu->setProperty(kWatchesClicks, true);
        menu->installEventFilter(new ZRSubmenuItemClickFilter(menu));
    }
}

void ZRBrowserMenuItems::setMenuDescription(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    const bool connected = menu->property("ZRMenuDescription").isValid();
    menu->setProperty("ZRMenuDescription", QVariant::fromValue(ZRValue(description)));
    if (!connected) {
        QObject::connect(menu, &QMenu::aboutToShow, menu,
            [menu] { ZRLibraryContainer(menuDescription(menu)).menuNeedsUpdate(menu); });
    }
}

ZRDictionary ZRBrowserMenuItems::menuDescription(const QMenu* menu)
{
    return menu ? menu->property("ZRMenuDescription").value<ZRValue>().toDictionary() : ZRDictionary();
}

void ZRBrowserMenuItems::setIndentation(QAction* item, int level)
{
    if (item)
        item->setProperty("indentationLevel", level);
}

int ZRBrowserMenuItems::indentation(const QAction* item) { return item ? item->property("indentationLevel").toInt() : 0; }

void ZRBrowserMenuItems::makeAlternate(QAction* item, Qt::KeyboardModifiers modifiers)
{
    if (!item)
        return;
    item->setProperty("ZRAlternateModifiers", int(modifiers));
    item->setVisible(false);
}
