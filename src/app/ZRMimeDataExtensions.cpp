#include "app/ZRMimeDataExtensions.h"

#include "app/ZRMainController.h"

#include <QMimeData>

QString ZRInternalPasteboardType() { return QStringLiteral("com.orbitfold.Movra.InternalPasteboardType"); }

ZRArray libraryItems(const QMimeData* pasteboard)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!pasteboard || !controller || !pasteboard->hasFormat(ZRInternalPasteboardType()))
        return {};
    return controller->draggedLibraryItems();
}
