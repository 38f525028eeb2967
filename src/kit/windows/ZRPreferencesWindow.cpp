/*
 * Closes a window on Escape or Control and period, and announces each close that goes through.
 * showEvent puts an event filter on the native window, eventFilter hands its key presses to
 * performKeyEquivalent, and the close() made there arrives in closeEvent like one from the close
 * button.
 */
#include "kit/windows/ZRPreferencesWindow.h"

#include "foundation/gui/ZRWindowExtensions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

ZRPreferencesWindow::ZRPreferencesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

bool ZRPreferencesWindow::performKeyEquivalent(const QKeyEvent* event)
{
    const bool commandPeriod = event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier);
    const bool escape = event->key() == Qt::Key_Escape;
    if (!commandPeriod && !escape)
        return false;
    // A subclass may refuse the close event; the key counts as handled all the same.
    close();
    return true;
}

void ZRPreferencesWindow::makeKeyAndOrderFront()
{
    // A window already on screen stays where the user has moved it.
    if (!isVisible())
        centerWindow(this);
    orderFront(this);
}

void ZRPreferencesWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Keys reach the window's native window before any of its controls; watching
    // there sees them first, as key equivalents are. Installing again is harmless.
    if (QWindow* nativeWindow = windowHandle())
        nativeWindow->installEventFilter(this);
}

void ZRPreferencesWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A refused close leaves the window open, so no signal goes out.
    if (event->isAccepted())
        emit windowWillClose();
}

bool ZRPreferencesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress
        && performKeyEquivalent(static_cast<const QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
