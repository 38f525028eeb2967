#pragma once

#include "kit/windows/ZRSelfDrawingOverlayWindow.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

// An overlay over a whole screen, just below the screen saver's level. It tints
// the area of one view (or the whole screen), can leave a rectangle of it clear as
// an aperture outlined by a frame, writes a message scaled to fit into the tinted
// area or into the aperture, and can draw crosshairs that follow the mouse. The
// player uses it to choose an aspect ratio or an area of the movie, the group view
// to put a spotlight on one item.
class ZRFullScreenMessageWindow : public ZRSelfDrawingOverlayWindow {
    Q_OBJECT
public:
    // Over the screen of the view's window (the first screen without a view), at the
    // alpha value, not yet shown. With crosshairs, the mouse is followed at once.
    ZRFullScreenMessageWindow(const QString& message, QWidget* overView, bool drawCrosshairs, float alphaValue);

    static std::unique_ptr<ZRFullScreenMessageWindow> fullscreenWindowWithMessage(
        const QString& message, QWidget* overView, bool drawCrosshairs, float alphaValue);
    // Over the first screen, no crosshairs, alpha 0.2.
    static std::unique_ptr<ZRFullScreenMessageWindow> fullscreenWindowWithMessage(const QString& message);
    // Over the first screen, brought to the front and faded in to the alpha value.
    static std::unique_ptr<ZRFullScreenMessageWindow> fadeInFullscreenWindowWithMessage(
        const QString& message, float alphaValue);

    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    // The view whose area on screen is tinted; null: the whole screen.
    QWidget* messageView() const { return m_messageView; }
    void setMessageView(QWidget* view) { m_messageView = view; }
    // The largest font size of the message; -1: none.
    qreal maximumMessageHeight() const { return m_maximumMessageHeight; }
    void setMaximumMessageHeight(qreal height) { m_maximumMessageHeight = height; }
    // The tint; an opaque brown until one is set.
    QColor tintColor() const;
    void setTintColor(const QColor& color) { m_tintColor = color; }
    // The colour of the aperture's frame and of the message; white at alpha 0.7
    // until one is set.
    QColor apertureColor() const;
    void setApertureColor(const QColor& color) { m_apertureColor = color; }
    // The clear rectangle in the window's coordinates; empty: none. Setting one also
    // stops following the mouse.
    QRectF apertureFrame() const { return m_apertureFrame; }
    void setApertureFrame(const QRectF& frame);
    // Where the crosshairs cross, in the window's coordinates; an x of -0.1 or less:
    // no crosshairs.
    QPointF lastMouseLocation() const { return m_lastMouseLocation; }
    void setLastMouseLocation(const QPointF& location) { m_lastMouseLocation = location; }

    // One tick of following the mouse (100 a second): redraws only when it moved.
    void updateMouseLocation();
    // Stops following the mouse and removes the crosshairs.
    void cancelMouseLocationUpdates();
    bool isFollowingMouse() const;
    // Covers the window's screen again.
    void sizeToFit();

    void drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view) override;
    // Lines one point wide across the frame through the point: the line colour on
    // the point's column and row, the border colour on either side of each.
    static void drawCrosshairsForMouseLocation(
        QPainter& painter, const QPointF& location, const QRectF& frame, const QColor& color, const QColor& borderColor);

protected:
    // Closing (or hiding) stops following the mouse.
    void hideEvent(QHideEvent* event) override;

private:
    bool hasMessageViewArea() const;
    QRectF tintedArea(const QRectF& bounds) const;
    QPointF crosshairsLocation(const QRectF& area) const;
    void drawMessageInRect(QPainter& painter, const QRectF& rect) const;

    QString m_message;
    QPointer<QWidget> m_messageView;
    qreal m_maximumMessageHeight = -1;
    std::optional<QColor> m_tintColor;
    std::optional<QColor> m_apertureColor;
    QRectF m_apertureFrame;
    QPointF m_lastMouseLocation{-10, -10};
};
