#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

class QMimeData;

// The drag type of library items dragged inside the application; its data is
// empty, the items stay in the process (held by the application controller).
QString ZRInternalPasteboardType();

// The drag types the library outline, the group list and the grid accept, in this
// order: the internal type, file names, promised files, URLs and iTunes track drags.
QStringList ZRLibraryDragTypes();

// The dragged library items when the drag carries the internal type, else nil.
ZRArray libraryItems(const QMimeData* pasteboard);
