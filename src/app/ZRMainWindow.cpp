/*
 * Fades the main window in and out and offers its left presses to the split handle before the
 * views get them. The constructor installs the window as a filter on the application, so
 * eventFilter also sees events of other windows and has to pick out presses on its own widgets. A
 * press the handle takes stops there; the rest goes on to ZRPlayerWindow's filter.
 */
#include "app/ZRMainWindow.h"

#include "browser/ZRSolomonShiftButton.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"

#include <QApplication>
#include <QMouseEvent>

ZRMainWindow::ZRMainWindow(QWidget* parent)
    : ZRPlayerWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    // Presses go to the view under the pointer; the application's filter sees them
    // before that view does.
    qApp->installEventFilter(this);
}

ZRMainWindow::~ZRMainWindow() = default;

void ZRMainWindow::makeKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    orderFrontReadyToFadeIn(fadeIn);
    appearRegardless(this, true, fadeIn, 1.0f, true);
}

void ZRMainWindow::fadeOutAndClose()
{
    vanishRegardless(this, true, true, 0, true, false);
    close();
}

bool ZRMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_solomonButton
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        // The handle gets the point in this window's coordinates, whichever view was pressed, and
        // a click count of 2 for a double click.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton
            && m_solomonButton->handleMouseDown(
                mapFromGlobal(press->globalPosition().toPoint()), type == QEvent::MouseButtonDblClick ? 2 : 1))
            return true;
    }
    return ZRPlayerWindow::eventFilter(watched, event);
}
