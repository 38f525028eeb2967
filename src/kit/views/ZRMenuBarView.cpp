/*
 * Paints a vertical gradient as a widget's background, with an optional line along the bottom
 * edge. Both paintEvent methods open a painter and pass their border choice to
 * drawMenuBarViewWithBorder, which picks the colours anew on each paint from the kind of window,
 * dark mode and the flat setting.
 */
#include "kit/views/ZRMenuBarView.h"

#include "kit/backgrounds/ZRGradientImages.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QMenu>
#include <QPainter>

namespace {

void fillWithVerticalGradient(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom)
{
    painter.fillRect(rect, ZRGradientImages::verticalGradient(top, bottom));
}

QColor white(qreal level, qreal alpha = 1)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

} // namespace

ZRMenuBarView::ZRMenuBarView(QWidget* parent)
    : QWidget(parent)
{
}

void ZRMenuBarView::drawMenuBarViewWithBorder(QPainter& painter, bool border)
{
    painter.save();
    const QRectF bounds(rect());
    const qreal borderHeight = isOnRetinaDisplay(window()) ? 0.5 : 1.0;
    // The line's height is taken off the bottom edge, so it stays inside the view: at height 22
    // and 0.5 it covers 21.5 to 22.
    const QRectF bottomRow(bounds.left(), bounds.bottom() - borderHeight, bounds.width(), borderHeight);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (qobject_cast<const QMenu*>(window())) {
        if (!ZRSystemIsInDarkMode()) {
            // Black going from transparent to 8% shades the menu's own background instead of
            // covering it.
            fillWithVerticalGradient(painter, bounds, QColor::fromRgbF(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, 0.08f));
            if (border)
                painter.fillRect(bottomRow, QColor::fromRgbF(0, 0, 0, 0.02f));
        }
    } else {
        const bool flat = ZRDrawFlatUserInterface();
        fillWithVerticalGradient(painter, bounds, white(0.99), white(flat ? 0.94 : 0.7));
        if (border)
            painter.fillRect(bottomRow, flat ? white(0.65) : white(0.5));
    }
    painter.restore();
}

void ZRMenuBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawMenuBarViewWithBorder(painter, false);
}

ZRBorderedMenuBarView::ZRBorderedMenuBarView(QWidget* parent)
    : ZRMenuBarView(parent)
{
}

void ZRBorderedMenuBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawMenuBarViewWithBorder(painter, true);
}
