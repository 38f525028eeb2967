/*
 * Hides the pointer with an application-wide override cursor and restores it from an event filter.
 * The existence of the watcher object is itself the hidden state, so the two must be created and
 * ended together.
 */
#include "foundation/gui/ZRCursorExtensions.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

namespace {

// Watches the application's events while the pointer is hidden and shows it again
// at the first movement of the mouse.
class MouseMovementWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
            setCursorHiddenUntilMouseMoves(false);
            break;
        default:
            break;
        }
        // The base class answers false, so the event still reaches its receiver.
        return QObject::eventFilter(watched, event);
    }
};

QPointer<MouseMovementWatcher>& watcher()
{
    static QPointer<MouseMovementWatcher> instance;
    return instance;
}

} // namespace

void setCursorHiddenUntilMouseMoves(bool hidden)
{
    // Override cursors form a stack; refusing a repeated request keeps one push matched by one
    // pop.
    if (hidden == isCursorHiddenUntilMouseMoves() || !qApp)
        return;
    if (hidden) {
        watcher() = new MouseMovementWatcher;
        watcher()->setParent(qApp);
        qApp->installEventFilter(watcher());
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
        // This may run inside the watcher's own eventFilter, so deletion waits for the event loop.
        watcher()->deleteLater();
        qApp->removeEventFilter(watcher());
        watcher() = nullptr;
    }
}

bool isCursorHiddenUntilMouseMoves()
{
    return !watcher().isNull();
}
