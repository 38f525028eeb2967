/*
 * Draws the list bar's background for the bar itself and for other widgets that pass themselves as
 * the view. The look depends on the flat setting, on whether the view is in the main window, and
 * on the flip and highlight flags.
 */
#include "browser/controls/ZRListBarView.h"

#include "app/ZRMainController.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRPlusDarker.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QPainter>

namespace {
// A null view or a missing controller counts as outside the main window.
bool isInMainWindow(const QWidget* view)
{
    ZRMainController* controller = ZRMainController::defaultController();
    return view && controller && view->window() == controller->mainWindow();
}
} // namespace

ZRListBarView::ZRListBarView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage ZRListBarView::backgroundImage()
{
    static const QImage image = ZRImageNamed(QStringLiteral("ZRListBarBackground"));
    return image;
}

void ZRListBarView::drawBackgroundInBounds(
    QPainter& painter, const QRectF& bounds, const QWidget* view, bool highlight, bool flip)
{
    const bool mainWindow = isInMainWindow(view);
    const double down = flip ? 1 : 0;
    if (ZRDrawFlatUserInterface()) {
        painter.fillRect(bounds, QColor::fromRgbF(0.8, 0.8, 0.8));
        const double border = isOnRetinaDisplay(view ? view->window() : nullptr) ? 0.5 : 1.0;
        // In the main window only the top border shows; elsewhere all four sides do. With a border
        // of 1 and the flip on, the top inset is 2.
        const QRectF inner = mainWindow ? bounds.adjusted(0, border + down, 0, 0)
                                        : bounds.adjusted(border, border + down, -border, -border);
        painter.fillRect(inner, mainWindow ? ZRMovieOutlineView::classBackgroundColor() : QColor(Qt::white));
    } else {
        painter.fillRect(bounds, Qt::lightGray);
        const QRectF white = bounds.adjusted(1, 1 + down, -1, 0);
        painter.fillRect(white, Qt::white);
        painter.drawImage(white.adjusted(1, 1, -1, 0), backgroundImage());
    }
    if (!highlight)
        return;
    // Plus-darker needs the pixels underneath: compose on a copy of the area.
    const QRect area = bounds.toAlignedRect();
    // An image of zero size would be null and could not be painted on, so each side is at least 1.
    QImage pressed(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    pressed.fill(Qt::white);
    {
        QPainter copy(&pressed);
        // Moves the area's corner to the copy's origin, so the same bounds can be used for
        // drawing.
        copy.translate(-area.topLeft());
        // Passing false for the highlight ends the recursion after one level.
        drawBackgroundInBounds(copy, bounds, view, false, flip);
    }
    ZRFillPlusDarker(pressed, pressed.rect(), QColor::fromRgbF(0.87, 0.87, 0.87));
    // The darkened copy covers what was drawn directly above.
    painter.drawImage(area.topLeft(), pressed);
}

void ZRListBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBackgroundInBounds(painter, QRectF(rect()), this, false, false);
}
