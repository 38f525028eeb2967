/*
 * Paints click-through overlay windows by way of a child view that fills them. When the view has
 * to paint, it looks up its top-level window and passes the painter and its own bounds to that
 * window's drawOverlayInBounds, so a subclass changes the picture by overriding that one method.
 * The panel differs from the window only in its window type.
 */
#include "kit/windows/ZRSelfDrawingOverlayWindow.h"

#include "foundation/gui/ZRWindowExtensions.h"

#include <QPainter>

// The side strips leave out the first and last row, which the horizontal strips fill. For a
// rectangle 10 wide and 6 high at the origin, the rows at y 0 and 5 are 10 wide, and the sides run
// from y 1 with a height of 4.
void ZRDrawBorderFrameInRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRectF(x, y, w, 1), color);
    painter.fillRect(QRectF(x, y + h - 1, w, 1), color);
    painter.fillRect(QRectF(x, y + 1, 1, h - 2), color);
    painter.fillRect(QRectF(x + w - 1, y + 1, 1, h - 2), color);
    painter.restore();
}

ZRSelfDrawingOverlayWindow::ZRSelfDrawingOverlayWindow(const QRect& frame, int level)
    : ZRSelfDrawingOverlayWindow(frame, level, Qt::Window)
{
}

ZRSelfDrawingOverlayWindow::ZRSelfDrawingOverlayWindow(const QRect& frame, int level, Qt::WindowFlags type)
    : ZRAlphaValueAnimationWindow(nullptr,
          type | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput
              | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Pixels the drawing leaves out show what lies beneath; Qt needs this set before the window is
    // first shown.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setLevel(this, level);
    setGeometry(frame);
    auto* view = new ZRSelfDrawingOverlayWindowView(this);
    view->setGeometry(rect());
    m_drawingView = view;
}

std::unique_ptr<ZRSelfDrawingOverlayWindow> ZRSelfDrawingOverlayWindow::overlayWindowWithFrame(
    const QRect& frame, int level)
{
    return std::make_unique<ZRSelfDrawingOverlayWindow>(frame, level);
}

void ZRSelfDrawingOverlayWindow::resizeEvent(QResizeEvent* event)
{
    ZRAlphaValueAnimationWindow::resizeEvent(event);
    // The view may have been deleted or set to null, which the guarded pointer shows as null.
    if (m_drawingView)
        m_drawingView->setGeometry(rect());
}

void ZRSelfDrawingOverlayWindow::drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget*)
{
    drawBaseOverlayInBounds(painter, bounds);
}

void ZRSelfDrawingOverlayWindow::drawBaseOverlayInBounds(QPainter& painter, const QRectF& bounds)
{
    ZRDrawBorderFrameInRect(painter, bounds, QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.95f));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Inset by the frame's width, so that the dark fill does not tint the slightly translucent
    // frame.
    painter.fillRect(bounds.adjusted(1, 1, -1, -1), QColor::fromRgbF(0, 0, 0, 0.13f));
    painter.restore();
}

ZRSelfDrawingOverlayPanel::ZRSelfDrawingOverlayPanel(const QRect& frame, int level)
    : ZRSelfDrawingOverlayWindow(frame, level, Qt::Tool)
{
}

std::unique_ptr<ZRSelfDrawingOverlayPanel> ZRSelfDrawingOverlayPanel::overlayPanelWithFrame(
    const QRect& frame, int level)
{
    return std::make_unique<ZRSelfDrawingOverlayPanel>(frame, level);
}

ZRSelfDrawingOverlayWindowView::ZRSelfDrawingOverlayWindowView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZRSelfDrawingOverlayWindowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (auto* overlay = qobject_cast<ZRSelfDrawingOverlayWindow*>(window()))
        overlay->drawOverlayInBounds(painter, QRectF(rect()), this);
    else
        ZRSelfDrawingOverlayWindow::drawBaseOverlayInBounds(painter, QRectF(rect()));
}
