#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;

// The help window's "Index" menu: every page in page order, with its anchors.
// With one page: the page, a separator, its anchors (categorised ones after a
// bullet). With several pages and submenus on, a page that has anchors becomes a
// submenu of its anchors; with submenus off, each page is followed by all its
// anchors, every one after a bullet. A page index or anchor fragment ending in
// "_" asks for a separator after it (anchors only where they are sectioned).
//
// Every item carries in its data the page it opens: a relative path, or
// "<path>#<fragment>" for an anchor.
class ZRHelpIndexMenu {
public:
    using Opener = std::function<void(const QString& relativePathWithFragment)>;
    static void fill(QMenu* menu, const ZRArray& pageRecords, bool listAnchorsInSubmenus, const Opener& open);
    // Checks the items of the current page (anchor items never), with two pages or
    // more.
    static void markCurrentPage(QMenu* menu, const QString& currentRelativePath, qsizetype pageCount);
    // What the item opens.
    static QString representedPath(const QAction* item);
};
