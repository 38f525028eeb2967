/*
 * Finds the movies behind a signal's sender; the cast turns away null and objects that are no
 * action before the represented value is read.
 */
#include "app/menus/ZRRepresentedMovies.h"

#include "foundation/gui/ZRMenuItemExtensions.h"

#include <QAction>

ZRArray ZRRepresentedMovies(const QObject* sender)
{
    const auto* item = qobject_cast<const QAction*>(sender);
    if (!item)
        return ZRArray();
    const ZRValue represented = representedObject(item);
    if (represented.isArray())
        return represented.toArray();
    return represented.toDictionary().arrayForKey(QStringLiteral("Movies"));
}
