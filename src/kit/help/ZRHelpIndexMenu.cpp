/*
 * Builds the menu from page and anchor records and later finds the current page in it again. Both
 * halves meet in the item's data string: fill stores the path there, and markCurrentPage compares
 * it through representedPath. fill only appends, so a menu filled twice lists its pages twice.
 */
#include "kit/help/ZRHelpIndexMenu.h"

#include "foundation/ZRStringExtensions.h"
#include "kit/help/ZRHelpPageRecord.h"

#include <QAction>
#include <QMenu>

namespace {
// The connection holds its own copies of the opener and path, so the caller's may go away. It ends
// with the menu, and an empty opener makes a click do nothing.
QAction* addOpeningItem(QMenu* menu, const QString& title, const QString& path, const ZRHelpIndexMenu::Opener& open)
{
    QAction* item = menu->addAction(title);
    item->setData(path);
    QObject::connect(item, &QAction::triggered, menu, [open, path] {
        if (open)
            open(path);
    });
    return item;
}
} // namespace

void ZRHelpIndexMenu::fill(QMenu* menu, const ZRArray& pageRecords, bool listAnchorsInSubmenus, const Opener& open)
{
    const bool single = pageRecords.count() == 1;
    const bool submenus = !single && listAnchorsInSubmenus;
    for (const ZRValue& pageValue : pageRecords) {
        const ZRDictionary page = pageValue.toDictionary();
        const QString path = page.stringForKey(ZRHelpPageRecord::kPath);
        const QString title = page.stringForKey(ZRHelpPageRecord::kTitle);
        const ZRArray anchors = page.arrayForKey(ZRHelpPageRecord::kAnchors);
        const bool hasAnchors = !anchors.isEmpty();
        const bool useSubmenu = submenus && hasAnchors;
        // With several pages and submenus off this is false even for pages with anchors: every
        // anchor then gets a bullet, and a trailing "_" in a fragment adds no separator.
        const bool sectioned = hasAnchors && (single || submenus);

        QMenu* anchorMenu = menu;
        if (useSubmenu) {
            // addMenu does not take ownership, so the parent given here is what deletes the
            // submenu.
            anchorMenu = new QMenu(title, menu);
        } else {
            addOpeningItem(menu, title, path, open);
            if (sectioned)
                menu->addSeparator();
        }
        for (const ZRValue& anchorValue : anchors) {
            const ZRDictionary anchor = anchorValue.toDictionary();
            const QString name = anchor.stringForKey(ZRHelpAnchorRecord::kName);
            const QString fragment = anchor.stringForKey(ZRHelpAnchorRecord::kFragment);
            const bool plain = sectioned && !anchor.containsKey(ZRHelpAnchorRecord::kCategory);
            addOpeningItem(anchorMenu, plain ? name : bulletString() + QLatin1Char(' ') + name,
                path + QLatin1Char('#') + fragment, open);
            if (sectioned && fragment.endsWith(QLatin1Char('_')))
                anchorMenu->addSeparator();
        }
        if (useSubmenu) {
            QAction* item = menu->addMenu(anchorMenu);
            // The submenu's own item carries the page path too, so markCurrentPage can check it.
            item->setData(path);
        }
        if (page.stringForKey(ZRHelpPageRecord::kIndex).endsWith(QLatin1Char('_')))
            menu->addSeparator();
    }
}

void ZRHelpIndexMenu::markCurrentPage(QMenu* menu, const QString& currentRelativePath, qsizetype pageCount)
{
    if (!menu || pageCount < 2)
        return;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        // An item without data yields a null string, which would equal a null current path, hence
        // the isNull test. Anchor items never match, as "a.html#b" differs from "a.html".
        const bool current = !currentRelativePath.isNull() && representedPath(item) == currentRelativePath;
        // Only the current page's item shows a check mark; the others stay plain.
        item->setCheckable(current);
        item->setChecked(current);
    }
}

QString ZRHelpIndexMenu::representedPath(const QAction* item)
{
    return item ? item->data().toString() : QString();
}
