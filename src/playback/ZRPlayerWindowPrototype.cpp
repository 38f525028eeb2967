/*
 * Routes key presses and moves of a player window to the default controller. A press is offered
 * once: its event pointer is remembered, so when an unhandled press climbs back to the window it
 * goes straight to the Qt handling. Moves are reported only for the controller's main window and
 * dedicated player window.
 */
#include "playback/ZRPlayerWindowPrototype.h"

#include "app/ZRMainController.h"
#include "platform/ZRLog.h"

#include <QKeyEvent>

ZRPlayerWindowPrototype::ZRPlayerWindowPrototype(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_manager(std::make_unique<ZRWindowAlphaValueAnimationManager>(this))
{
    setMouseTracking(true);
}

// Pending fade requests are cancelled while the manager still exists, before the member itself is
// destroyed.
ZRPlayerWindowPrototype::~ZRPlayerWindowPrototype() { m_manager->disconnectAndCancelPerformRequests(); }

void ZRPlayerWindowPrototype::setPlayerContainer(QWidget* container)
{
    if (m_playerContainer) {
        ZRLog(QStringLiteral("<%1> already has a player container").arg(objectName()));
        return;
    }
    m_playerContainer = container;
}

void ZRPlayerWindowPrototype::makeKeyAndOrderFrontByFadingIn(bool)
{
    show();
    raise();
    activateWindow();
}

namespace {
// The key press last offered, so that it is not offered twice on its way up.
const QKeyEvent* gOfferedKeyPress = nullptr;
} // namespace

void ZRPlayerWindowPrototype::noteKeyPressOffered(const QKeyEvent* event) { gOfferedKeyPress = event; }

bool ZRPlayerWindowPrototype::offerKeyPress(QKeyEvent* event)
{
    noteKeyPressOffered(event);
    ZRMainController* controller = ZRMainController::defaultController();
    // Without a controller the press counts as unhandled and continues along the usual Qt path.
    return controller && controller->handleKeyDown(event, false);
}

void ZRPlayerWindowPrototype::keyPressEvent(QKeyEvent* event)
{
    // Only the address is compared; the remembered event is never dereferenced, as it may be gone
    // by now.
    if (event != gOfferedKeyPress && offerKeyPress(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void ZRPlayerWindowPrototype::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    ZRMainController* controller = ZRMainController::defaultController();
    if (controller && (controller->mainWindow() == this || controller->dedicatedPlayerWindow() == this))
        controller->windowDidMove(this);
}
