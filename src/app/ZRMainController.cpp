#include "app/ZRMainController.h"

#include "app/menus/ZRMenuValidation.h"

#include "app/ZRApplicationInterfaceFiles.h"
#include "browser/ZRGroupView.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

#include <QCoreApplication>

namespace {
ZRMainController* gDefaultController = nullptr;
} // namespace

ZRMainController* ZRMainController::defaultController() { return gDefaultController; }

ZRMainController* ZRMainController::makeDefaultController()
{
    if (!gDefaultController) {
        Q_ASSERT(QCoreApplication::instance());
        gDefaultController = new ZRMainController;
        // Windows and menus of the controller must go before the application object.
        qAddPostRoutine(&ZRMainController::destroyDefaultController);
    }
    return gDefaultController;
}

void ZRMainController::destroyDefaultController()
{
    delete gDefaultController;
    gDefaultController = nullptr;
}

ZRMainController::ZRMainController()
{
    setObjectName(QStringLiteral("ZRMainController"));
    ZRRegisterApplicationInterfaceFiles();
    ZRMovieRepresentationPrototype::connectSearchHooks();
    // The menu bar's and the context menus' items are validated as they show.
    ZRMenuValidation::install(*this);
    // Children reordered by a drop in the group view; the view keeps its own list.
    ZRGroupView::setStoreSequenceHandler([this](const ZRArray& children, const QMimeData* pasteboard) {
        ZRArray items = children.copy();
        storeSequenceForDragOperation(items, pasteboard);
    });
}

ZRMainController::~ZRMainController() { ZRGroupView::setStoreSequenceHandler({}); }
