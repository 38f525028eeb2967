#include "app/ZRMimeDataExtensions.h"

#include "app/ZRMainController.h"

#include <QMimeData>

QString ZRInternalPasteboardType() { return QStringLiteral("com.orbitfold.Movra.InternalPasteboardType"); }

QStringList ZRLibraryDragTypes()
{
    // Still to come with drag and drop: reading promised files and iTunes tracks.
    return { ZRInternalPasteboardType(), QStringLiteral("text/uri-list"), QStringLiteral("XdndDirectSave0"),
        QStringLiteral("text/x-moz-url"), QStringLiteral("CorePasteboardFlavorType 0x6974756E") };
}

ZRArray libraryItems(const QMimeData* pasteboard)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!pasteboard || !controller || !pasteboard->hasFormat(ZRInternalPasteboardType()))
        return {};
    return controller->draggedLibraryItems();
}
