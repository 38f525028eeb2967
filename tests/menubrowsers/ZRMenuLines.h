#pragma once

// Menus read as lines of text for the tests' tables: an item's title and suffix
// ("Comedy| (2/2)"), its indentation as leading dots, its state ("[x]" on, "[-]"
// mixed), "(off)" when disabled, "(alt)" for a hidden alternate, "-" for a
// separator, and the lines of a submenu indented by two blanks below "title >".

#include "foundation/gui/ZRMenuItemExtensions.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidgetAction>

inline QString menuLine(const QAction* item)
{
    if (item->isSeparator())
        return QStringLiteral("-");
    QString line = QString(indentationOfItem(item), QLatin1Char('.')) + plainTitle(item);
    if (!titleSuffix(item).isEmpty())
        line += QLatin1Char('|') + titleSuffix(item);
    if (stateOfItem(item) == ZRMenuItemState::On)
        line += QStringLiteral(" [x]");
    else if (stateOfItem(item) == ZRMenuItemState::Mixed)
        line += QStringLiteral(" [-]");
    // Qt disables hidden items, so a hidden alternate reads "(alt)" alone.
    if (!item->isVisible())
        line += QStringLiteral(" (alt)");
    else if (!item->isEnabled())
        line += QStringLiteral(" (off)");
    if (item->menu())
        line += QStringLiteral(" >");
    return line;
}

// The lines of the menu; with opening, each submenu is asked to fill first (as
// it would when it opens) and its lines follow its item.
inline QStringList menuLines(QMenu* menu, bool opening = true, const QString& indent = {})
{
    QStringList lines;
    if (!menu)
        return lines;
    for (QAction* item : menu->actions()) {
        lines.append(indent + menuLine(item));
        if (item->menu() && opening) {
            Q_EMIT item->menu()->aboutToShow();
            lines.append(menuLines(item->menu(), opening, indent + QStringLiteral("  ")));
        }
    }
    return lines;
}

// The first item with the title (at any depth).
inline QAction* findItem(QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (plainTitle(item) == title)
            return item;
        if (item->menu()) {
            if (QAction* found = findItem(item->menu(), title))
                return found;
        }
    }
    return nullptr;
}
