/*
 * Paints the base overlay first and then a translucent white arrow at the top or bottom edge for
 * each direction switched on. The setters only store their flags, so a caller must ask for a
 * repaint after changing them.
 */
#include "browser/grid/ZRGroupViewSelectionWindow.h"

#include "foundation/gui/ZRStringDrawing.h"

#include <QPainter>

#include <algorithm>

ZRGroupViewSelectionWindow::ZRGroupViewSelectionWindow(const QRect& frame, int level)
    : ZRSelfDrawingOverlayWindow(frame, level)
{
}

void ZRGroupViewSelectionWindow::drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view)
{
    ZRSelfDrawingOverlayWindow::drawOverlayInBounds(painter, bounds, view);
    // At most a third of the height, so the two arrows cannot overlap: a height of 150 gives 50,
    // one of 600 gives 100.
    const double band = std::min(100.0, bounds.height() / 3);
    const QColor arrowColor = QColor::fromRgbF(1, 1, 1, 0.4);
    if (m_drawsDownArrow)
        scaleToFitAndDrawInRect(painter, QString(QChar(0x2B07)),
            QRectF(bounds.x(), bounds.bottom() - band, bounds.width(), band), nullptr, arrowColor, nullptr, 0);
    if (m_drawsUpArrow)
        scaleToFitAndDrawInRect(painter, QString(QChar(0x2B06)), QRectF(bounds.x(), bounds.y(), bounds.width(), band),
            nullptr, arrowColor, nullptr, 0);
}
