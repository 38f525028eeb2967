#include "playback/ZRPlayerContainerView.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "playback/ZRMainMovieView.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlayerWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

ZRPlayerContainerView::ZRPlayerContainerView(QWidget* parent)
    : QWidget(parent)
{
}

void ZRPlayerContainerView::paintEvent(QPaintEvent*)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller || window() != controller->mainWindow())
        return;
    // One visible direct child is enough to suppress the placeholder; hidden children do not
    // count.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), ZRMovieView::backgroundColor());
    const QString message = controller->placeholderMessageForItem(ZRValue());
    if (!message.isEmpty())
        scaleToFitAndDrawInRect(painter, message, rect(), nullptr, std::nullopt, nullptr, 48);
}

void ZRPlayerContainerView::mousePressEvent(QMouseEvent* event)
{
    // The stand-in container of a dedicated window: the click goes to the movie
    // view in the real container's window.
    auto* playerWindow = qobject_cast<ZRPlayerWindowPrototype*>(window());
    QWidget* container = playerWindow ? playerWindow->playerContainer() : nullptr;
    // In the window that holds the real container, container equals this and the click falls
    // through to QWidget, which ignores it so that the parent can have it.
    if (container && container != this && container->window() != window()) {
        if (auto* movieView = container->findChild<ZRMainMovieView*>()) {
            // The two windows have different local coordinates, so the position is handed over in
            // screen coordinates.
            movieView->handleMouseDown(event->globalPosition().toPoint(), event->button());
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// Qt sends a double click in place of the second press, so it is passed on as a press to keep that
// click from being lost.
void ZRPlayerContainerView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ZRPlayerContainerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The current movie's menu, also over the stand-in container.
    ZRMainController* controller = ZRMainController::defaultController();
    QMenu* menu = controller ? controller->contextMenuForCurrentMovie() : nullptr;
    if (!menu) {
        event->ignore();
        return;
    }
    // popup() returns while the menu is still open, so the menu has to delete itself on closing.
    // The controller must therefore hand out a menu that nothing else keeps using.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

ZRPlayerWindowFooterView::ZRPlayerWindowFooterView(QWidget* parent)
    : QWidget(parent)
{
}

void ZRPlayerWindowFooterView::paintEvent(QPaintEvent*)
{
    // In a window of another type the cast gives null, all three flags stay false and nothing is
    // drawn.
    auto* playerWindow = qobject_cast<ZRPlayerWindow*>(window());
    const bool active = playerWindow && playerWindow->isActiveMainWindow();
    const bool keptInFront = playerWindow && playerWindow->isKeptInFront();
    const bool alternate = playerWindow && playerWindow->hasAlternateBorderColorSchemeForActiveWindow(active, keptInFront);
    if (!alternate && !active)
        return;
    QPainter painter(this);
    painter.setClipPath(ZRBezel(rect(), 0, 0, 4, 4));
    if (alternate && keptInFront) {
        const QImage tile = playerWindow->backgroundPattern();
        // Tiles run from the left in a single row: with a width of 250 and a tile of 100 they
        // start at 0, 100 and 200, the last one cut off. The null check also ends the loop for a
        // missing image, whose width of 0 would never advance x.
        for (int x = 0; !tile.isNull() && x < width(); x += tile.width())
            painter.drawImage(x, 0, tile);
    } else {
        painter.drawImage(rect(), ZRDarkGradientView::gradientImage());
        if (alternate)
            painter.fillRect(rect(), QColor(0, 0, 0, int(0.2 * 255)));
    }
    // The half-transparent white line comes last so that it lies over the pattern or gradient.
    painter.setPen(QColor(255, 255, 255, 128));
    painter.drawLine(0, 0, width(), 0);
}
