#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

class QMimeData;

// The drag type of library items dragged inside the application; its data is
// empty, the items stay in the process (held by the application controller).
QString ZRInternalPasteboardType();

// The dragged library items when the drag carries the internal type, else nil.
ZRArray libraryItems(const QMimeData* pasteboard);
