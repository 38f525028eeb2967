/*
 * Helpers for browser menus: an icon cache, a hook that refills a menu from its description at
 * each opening, and a filter that makes items with submenus clickable. The filter relies on two
 * dynamic properties, one marking the items that may be chosen and one recording that their menu
 * already has its filter.
 */
#include "app/menus/browsers/ZRBrowserMenuItems.h"

#include "foundation/gui/ZRMenuExtensions.h"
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
        // The popups close one after another before the trigger, so the action runs with no menu
        // open.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        item->trigger();
        // Consuming the release keeps QMenu from handling the same click.
        return true;
    }
};
} // namespace

QIcon ZRBrowserMenuItems::iconForImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Copies of an image share its cache key, so they share one icon; a changed or newly made
    // image has another key.
    static QHash<qint64, QIcon> icons;
    auto found = icons.constFind(image.cacheKey());
    if (found != icons.constEnd())
        return *found;
    const QIcon icon(QPixmap::fromImage(image));
    // Library icons are few and shared; images made anew each time must not pile up.
    if (icons.size() > 256)
        icons.clear();
    // Menus that hold an icon keep it when the cache is cleared, since QIcon shares its data.
    icons.insert(image.cacheKey(), icon);
    return icon;
}

void ZRBrowserMenuItems::fillFromDescription(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    setMenuDescription(menu, description);
    setMenuNeedsUpdate(menu, [](QMenu* opening) { ZRLibraryContainer(menuDescription(opening)).menuNeedsUpdate(opening); });
}

void ZRBrowserMenuItems::setChoosesOnClick(QAction* item, QMenu* menu)
{
    if (!item || !menu)
        return;
    item->setProperty(kChoosesOnClick, true);
    // Several marked items in a menu share one filter, which is deleted with the menu as its
    // child.
    if (!menu->property(kWatchesClicks).toBool()) {
        menu->setProperty(kWatchesClicks, true);
        menu->installEventFilter(new ZRSubmenuItemClickFilter(menu));
    }
}
