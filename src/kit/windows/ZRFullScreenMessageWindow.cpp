/*
 * Covers a screen with a tinted overlay that shows a scaled message and, on request, either
 * crosshairs that follow the mouse or a clear aperture. A self-renewing delayed request polls the
 * pointer and asks the drawing view for an update when it moved; drawOverlayInBounds then paints
 * from the stored location, aperture and colours. Hiding the window or setting a non-empty
 * aperture ends the polling. The tint is confined to the message view while that view is visible
 * inside a window, and covers the full bounds otherwise.
 */
#include "kit/windows/ZRFullScreenMessageWindow.h"

#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {
const QString kMouseLocationRequest = QStringLiteral("updateMouseLocation");
constexpr double kMouseLocationInterval = 0.01;
// Marks "no crosshairs": the drawing code tests x against -0.1, which separates this -1 from a
// pointer at column 0.
const QPointF kNoMouseLocation(-1, -1);

QRect screenFrameForView(const QWidget* view)
{
    QScreen* screen = view ? view->window()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

const QColor& crosshairsColor()
{
    static const QColor color = QColor::fromRgbF(0, 0, 0, 0.2f);
    return color;
}

const QColor& crosshairsBorderColor()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1, 0.2f);
    return color;
}

void fillCopying(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // A strip beside the aperture has zero or negative extent when the aperture touches or crosses
    // the area's edge; such strips are skipped. The copying itself comes from the Source mode the
    // caller has set.
    if (rect.width() > 0 && rect.height() > 0)
        painter.fillRect(rect, color);
}
} // namespace

ZRFullScreenMessageWindow::ZRFullScreenMessageWindow(
    const QString& message, QWidget* overView, bool drawCrosshairs, float alphaValue)
    : ZRSelfDrawingOverlayWindow(screenFrameForView(overView), ZRScreenSaverWindowLevel - 1)
    , m_message(message)
    , m_messageView(overView)
{
    // Starts the polling chain, which renews itself from then on.
    if (drawCrosshairs)
        updateMouseLocation();
    windowAlphaValueAnimationManager()->setAlphaValue(alphaValue);
}

std::unique_ptr<ZRFullScreenMessageWindow> ZRFullScreenMessageWindow::fullscreenWindowWithMessage(
    const QString& message, QWidget* overView, bool drawCrosshairs, float alphaValue)
{
    return std::make_unique<ZRFullScreenMessageWindow>(message, overView, drawCrosshairs, alphaValue);
}

std::unique_ptr<ZRFullScreenMessageWindow> ZRFullScreenMessageWindow::fullscreenWindowWithMessage(const QString& message)
{
    return fullscreenWindowWithMessage(message, nullptr, false, 0.2f);
}

std::unique_ptr<ZRFullScreenMessageWindow> ZRFullScreenMessageWindow::fadeInFullscreenWindowWithMessage(
    const QString& message, float alphaValue)
{
    std::unique_ptr<ZRFullScreenMessageWindow> window = fullscreenWindowWithMessage(message, nullptr, false, 0.05f);
    // The fade is not synchronous, so the window may still be fading when it is returned. The
    // caller owns it, and dropping the pointer destroys it.
    orderFrontAndFadeInToAlphaValue(window.get(), alphaValue, false);
    return window;
}

QColor ZRFullScreenMessageWindow::tintColor() const
{
    return m_tintColor.value_or(QColor::fromRgbF(0.4f, 0.2f, 0.0f, 1.0f));
}

QColor ZRFullScreenMessageWindow::apertureColor() const
{
    return m_apertureColor.value_or(QColor::fromRgbF(1, 1, 1, 0.7f));
}

void ZRFullScreenMessageWindow::setApertureFrame(const QRectF& frame)
{
    m_apertureFrame = frame;
    // Crosshairs are not drawn around an aperture, so polling would be wasted. The cancel also
    // schedules the repaint that shows the new aperture.
    if (!frame.isEmpty())
        cancelMouseLocationUpdates();
}

void ZRFullScreenMessageWindow::updateMouseLocation()
{
    const QPointF location = mapFromGlobal(QCursor::pos());
    // The poll runs up to about 100 times a second, so an update is requested only after a real
    // move.
    if (location != m_lastMouseLocation) {
        m_lastMouseLocation = location;
        if (drawingView())
            drawingView()->update();
    }
    // Each request fires once; renewing it outside the test above keeps the poll alive while the
    // pointer rests.
    ZRDelayedPerformer::performSelector(this, kMouseLocationRequest, [this] { updateMouseLocation(); },
        kMouseLocationInterval);
}

void ZRFullScreenMessageWindow::cancelMouseLocationUpdates()
{
    // Target and name must match those used when scheduling, or the chain would go on.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this, kMouseLocationRequest);
    m_lastMouseLocation = kNoMouseLocation;
    if (drawingView())
        drawingView()->update();
}

bool ZRFullScreenMessageWindow::isFollowingMouse() const
{
    return ZRDelayedPerformer::hasPendingPerformRequest(this, kMouseLocationRequest);
}

void ZRFullScreenMessageWindow::sizeToFit()
{
    QScreen* windowScreen = screen();
    setGeometry(windowScreen ? windowScreen->geometry() : QRect());
    if (isVisible())
        repaint();
}

void ZRFullScreenMessageWindow::hideEvent(QHideEvent* event)
{
    // Without this the poll would keep renewing itself for a hidden window.
    cancelMouseLocationUpdates();
    ZRSelfDrawingOverlayWindow::hideEvent(event);
}

bool ZRFullScreenMessageWindow::hasMessageViewArea() const
{
    // A view that left its window (or whose window is hidden) has no area on screen.
    return m_messageView && !m_messageView->isWindow() && m_messageView->isVisible();
}

QRectF ZRFullScreenMessageWindow::tintedArea(const QRectF& bounds) const
{
    if (!hasMessageViewArea())
        return bounds;
    // Goes through global coordinates because the view belongs to another window. With the overlay
    // at (1920, 0) and the view at global (2020, 50), the area starts at (100, 50).
    const QPoint topLeft = mapFromGlobal(m_messageView->mapToGlobal(QPoint(0, 0)));
    return QRectF(topLeft, QSizeF(m_messageView->size()));
}

QPointF ZRFullScreenMessageWindow::crosshairsLocation(const QRectF& area) const
{
    QPointF location = m_lastMouseLocation;
    const bool unrestricted = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Unrestricted Crosshairs"));
    if (hasMessageViewArea() && !unrestricted) {
        // The last column is left + width - 1, which keeps the one-pixel centre line inside: for
        // left 100 and width 800, x = 950 becomes 899.
        location.setX(std::clamp(location.x(), area.left(), area.left() + area.width() - 1));
        location.setY(std::clamp(location.y(), area.top(), area.top() + area.height() - 1));
    }
    return location;
}

void ZRFullScreenMessageWindow::drawMessageInRect(QPainter& painter, const QRectF& rect) const
{
    if (!m_message.isEmpty())
        scaleToFitAndDrawInRect(painter, m_message, rect, nullptr, apertureColor(), nullptr, m_maximumMessageHeight);
}

void ZRFullScreenMessageWindow::drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget*)
{
    const QRectF area = tintedArea(bounds);
    const QColor tint = tintColor();
    painter.save();
    // Source replaces pixels together with their alpha, so the transparent fill really clears and
    // a translucent tint does not build up over earlier paint.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_apertureFrame.isEmpty()) {
        painter.fillRect(bounds, Qt::transparent);
        painter.fillRect(area, tint);
        // The crosshairs and the message must blend over the tint; in Source mode their low alpha
        // would replace it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Tests the location before clamping, so a pointer left of the overlay draws no crosshairs
        // either.
        if (m_lastMouseLocation.x() > -0.1)
            drawCrosshairsForMouseLocation(
                painter, crosshairsLocation(area), bounds, crosshairsColor(), crosshairsBorderColor());
        drawMessageInRect(painter, area);
    } else {
        // The four strips around the aperture, each across the whole area; the
        // aperture itself stays clear.
        const QRectF& aperture = m_apertureFrame;
        // The strips overlap at the corners, which leaves no double tint in Source mode. For an
        // area of 1000 x 800 at (0, 0) and an aperture of 300 x 200 at (200, 100), the left strip
        // is 200 wide, the right 500 wide, the top 100 high and the bottom 500 high.
        fillCopying(painter, QRectF(area.left(), area.top(), aperture.left() - area.left(), area.height()), tint);
        fillCopying(painter, QRectF(aperture.right(), area.top(), area.right() - aperture.right(), area.height()), tint);
        fillCopying(painter, QRectF(area.left(), area.top(), area.width(), aperture.top() - area.top()), tint);
        fillCopying(painter, QRectF(area.left(), aperture.bottom(), area.width(), area.bottom() - aperture.bottom()), tint);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ZRDrawBorderFrameInRect(painter, aperture, apertureColor());
        // Both limits are strict: an aperture of 50 x 40 gets its border but no message.
        if (aperture.width() > 50 && aperture.height() > 15)
            drawMessageInRect(painter, aperture);
    }
    painter.restore();
}

void ZRFullScreenMessageWindow::drawCrosshairsForMouseLocation(
    QPainter& painter, const QPointF& location, const QRectF& frame, const QColor& color, const QColor& borderColor)
{
    const qreal x = location.x();
    const qreal y = location.y();
    painter.fillRect(QRectF(x, frame.top(), 1, frame.height()), color);
    // Light lines on both sides keep the dark one visible on dark content: for x = 100 they fill
    // columns 99 and 101.
    painter.fillRect(QRectF(x - 1, frame.top(), 1, frame.height()), borderColor);
    painter.fillRect(QRectF(x + 1, frame.top(), 1, frame.height()), borderColor);
    // Qt's rows grow downwards, so the horizontal line lies on the point's row,
    // just as the vertical one lies on its column.
    painter.fillRect(QRectF(frame.left(), y, frame.width(), 1), color);
    painter.fillRect(QRectF(frame.left(), y - 1, frame.width(), 1), borderColor);
    painter.fillRect(QRectF(frame.left(), y + 1, frame.width(), 1), borderColor);
}
