#include "app/ZRMainController.h"

#include "library/ZRMovieRepresentationPrototype.h"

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
    ZRMovieRepresentationPrototype::connectSearchHooks();
}

ZRMainController::~ZRMainController() = default;
